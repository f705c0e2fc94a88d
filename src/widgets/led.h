#pragma once
// Indicators: a round LED in one of two colours, and a two-character LED-matrix
// display of a byte in hex, lime dots on black.
#include <QColor>
#include <QWidget>
#include <cstdint>

namespace tw {

class Led : public QWidget {
    Q_OBJECT
public:
    explicit Led(const QString& name, QWidget* parent = nullptr, QColor on = QColor(255, 0, 0),
                 QColor off = QColor(128, 0, 0));
    void setLit(bool lit);
    [[nodiscard]] bool isLit() const { return lit_; }
    [[nodiscard]] QColor colour() const { return lit_ ? on_ : off_; }
    [[nodiscard]] QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor on_, off_;
    bool lit_ = false;
};

class LedMatrixHex : public QWidget {
    Q_OBJECT
public:
    explicit LedMatrixHex(const QString& name, QWidget* parent = nullptr);
    void setByte(std::uint8_t value);
    // The two characters shown, e.g. "3C".
    [[nodiscard]] QString text() const { return text_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_ = QStringLiteral("00");
};

}  // namespace tw
