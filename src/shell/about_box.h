#pragma once
// The About box: the product name, the program's version and the maker's notice.
#include <QDialog>
#include <optional>

class QLabel;

namespace tw {

// "Software Version:  1.2.3"; the design text without a version string; a
// program without version information says so.
[[nodiscard]] QString versionLabelText(bool hasVersionInfo, const std::optional<QString>& fileVersion);

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    [[nodiscard]] QLabel* versionLabel() const { return version_; }

private:
    QLabel* version_;
};

}  // namespace tw
