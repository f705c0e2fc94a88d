#pragma once
// The Quick Start window: four steps to get going, and whether it opens at start.
#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QPlainTextEdit;

namespace tw {

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    [[nodiscard]] static QString quickStartText();

    // Whether the Quick Start window opens when Tarnwick starts; kept in the
    // user's settings, true until the user clears the box.
    [[nodiscard]] static bool ShowQuickStart();
    static void setShowQuickStart(bool show);

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* memSplash_;
    QCheckBox* chbShow_;
};

}  // namespace tw
