#pragma once
// The frame's four-panel status bar. Each panel keeps the exact markup it was
// given and renders its alignment, bold and colour name, in a shade of that
// colour that reads on the panel, cut short with "…" when it does not fit (the
// whole text is then the panel's tooltip).
#include <QColor>
#include <QLabel>
#include <QWidget>
#include <array>

namespace tw {

class StatusModel;

[[nodiscard]] QColor colourByName(const QString& name);
// The contrast of two colours as the accessibility guidelines compute it, 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);
// The colour itself when it reads on the background (contrast 4.5 or more),
// else the nearest darker shade (on a light background) or lighter one that does.
[[nodiscard]] QColor readableColour(const QColor& colour, const QColor& background);
// Turns panel markup (colour names such as clRed) into Qt rich text for a panel
// of the given background.
[[nodiscard]] QString renderPanelMarkup(const QString& markup, const QColor& background = QColor(255, 255, 255));

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    // The widths the panels take when there is room; on a narrow frame they give
    // way down to a third of it.
    static constexpr std::array<int, 4> kWidths{260, 329, 92, 460};

    explicit StatusPanels(StatusModel& model, QWidget* parent = nullptr);
    [[nodiscard]] QLabel* label(int panel) const { return labels_.at(static_cast<std::size_t>(panel)); }

signals:
    void panelClicked(int panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPanel(int panel);

    std::array<QLabel*, 4> labels_{};
    std::array<QString, 4> markup_;
};

}  // namespace tw
