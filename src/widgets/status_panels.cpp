#include "widgets/status_panels.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRegularExpression>

#include "services/status_model.h"

namespace tw {

QColor colourByName(const QString& name)
{
    static const QHash<QString, QColor> colours{
        {QStringLiteral("clBlack"), QColor(0, 0, 0)},       {QStringLiteral("clRed"), QColor(255, 0, 0)},
        {QStringLiteral("clGreen"), QColor(0, 128, 0)},     {QStringLiteral("clYellow"), QColor(255, 255, 0)},
        {QStringLiteral("clMaroon"), QColor(128, 0, 0)},    {QStringLiteral("clLime"), QColor(0, 255, 0)},
        {QStringLiteral("clBlue"), QColor(0, 0, 255)},      {QStringLiteral("clNavy"), QColor(0, 0, 128)},
        {QStringLiteral("clGray"), QColor(128, 128, 128)},  {QStringLiteral("clWhite"), QColor(255, 255, 255)},
    };
    return colours.value(name, QColor(0, 0, 0));
}

QString renderPanelMarkup(const QString& markup)
{
    static const QRegularExpression colourAttr(QStringLiteral(R"re(color="(cl\w+)")re"));
    QString html = markup;
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = colourAttr.match(html, from)).hasMatch()) {
        const QString replacement = QStringLiteral("color=\"%1\"").arg(colourByName(match.captured(1)).name());
        html.replace(match.capturedStart(), match.capturedLength(), replacement);
        from = match.capturedStart() + replacement.size();
    }
    // One line: the paragraph's own margins would push the text out of the panel.
    return QStringLiteral("<div style=\"margin:0\">") + html + QStringLiteral("</div>");
}

StatusPanels::StatusPanels(StatusModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::RichText);
        label->setFixedWidth(kWidths[i]);
        label->installEventFilter(this);
        layout->addWidget(label);
        labels_[i] = label;
    }
    layout->addStretch(1);
    for (int i = 0; i < 4; ++i)
        labels_[static_cast<std::size_t>(i)]->setText(renderPanelMarkup(model.panel(i)));
    connect(&model, &StatusModel::panelChanged, this, [this](int panel, const QString& markup) {
        label(panel)->setText(renderPanelMarkup(markup));
        // Long transfers run on this thread; show the change without waiting for the loop.
        label(panel)->repaint();
    });
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (std::size_t i = 0; i < labels_.size(); ++i)
            if (watched == labels_[i])
                emit panelClicked(static_cast<int>(i));
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
