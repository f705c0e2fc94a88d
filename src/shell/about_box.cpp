/*
 * Builds the About dialog: a painted logo, the product name in bold at twice the default point
 * size, a version line, a notice, a two-column grid of contact rows and an OK button that accepts.
 * versionLabelText picks the version line's wording and uses no widgets, so it can be checked on
 * its own. The constructor passes it the build's version macro.
 */
#include "shell/about_box.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

// Three cases: no version information at all; version information with an empty or absent string,
// which gives the bare label; or a version appended after two spaces, so 1.2.3 gives "Software
// Version:  1.2.3".
QString versionLabelText(bool hasVersionInfo, const std::optional<QString>& fileVersion)
{
    if (!hasVersionInfo)
        return QStringLiteral("No version information found");
    if (!fileVersion || fileVersion->isEmpty())
        return QStringLiteral("Software Version:");
    return QStringLiteral("Software Version:  ") + *fileVersion;
}

namespace {

// A small drawn logo: two bus lines with a start condition.
QPixmap logo()
{
    // Filled transparent first, so the corners outside the rounded square stay see-through.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 64, 128));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(0, 0, 64, 64, 10, 10);
    p.setPen(QPen(QColor(0, 255, 0), 3));
    p.drawPolyline(QPolygon({{6, 22}, {20, 22}, {26, 40}, {58, 40}}));
    p.setPen(QPen(Qt::white, 3));
    p.drawPolyline(QPolygon({{6, 46}, {30, 46}, {30, 28}, {40, 28}, {40, 46}, {50, 46}, {50, 28}, {58, 28}}));
    return pixmap;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Tarnwick"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(logo());

    auto* product = new QLabel(QStringLiteral("Tarnwick"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    // Doubles whatever point size the current font reports, so the name scales with the system
    // font.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);

    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("Version"));
    // TW_VERSION has to expand to a string literal for QStringLiteral. The constructor always
    // passes true, so this call gets one of the two versioned wordings.
    const QString fileVersion = QStringLiteral(TW_VERSION);
    version_->setText(versionLabelText(true, fileVersion));

    auto* copyright = new QLabel(QStringLiteral("Copyright © Tarnwick developers. Free to use on the bench."), this);
    copyright->setObjectName(QStringLiteral("Copyright"));

    auto* contacts = new QGridLayout;
    const QList<QPair<QString, QString>> rows{
        {QStringLiteral("Orders: "), QStringLiteral("orders@tarnwick.invalid")},
        {QStringLiteral("Email:"), QStringLiteral("info@tarnwick.invalid")},
        {QStringLiteral("Technical support: "), QStringLiteral("support@tarnwick.invalid")},
        {QStringLiteral("Product Updates:"), QStringLiteral("the project's release page")},
    };
    // Row i puts its caption in column 0 and its value in column 1, so the values line up however
    // long the captions are.
    for (int i = 0; i < rows.size(); ++i) {
        contacts->addWidget(new QLabel(rows[i].first, this), i, 0);
        contacts->addWidget(new QLabel(rows[i].second, this), i, 1);
    }

    auto* btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    auto* names = new QVBoxLayout;
    names->addWidget(product);
    names->addWidget(version_);
    head->addLayout(names, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(copyright);
    layout->addLayout(contacts);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
}

}  // namespace tw
