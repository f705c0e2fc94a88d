#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>
#include <QtTest>

#include "services/status_model.h"
#include "services/status_table.h"
#include "widgets/status_panels.h"

using namespace tw;

// How the panels draw the stored markup.
class StatusPanelsTest : public QObject {
    Q_OBJECT

    static QString plainText(const QString& html)
    {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText();
    }
    static QString drawnText(const QString& markup) { return plainText(renderPanelMarkup(markup)); }

private slots:
    // Code 255's text starts with a space; the stored markup has it and so
    // must the drawn text.
    void leadingSpacesAreDrawn()
    {
        const auto text = statusText(255, false, false);
        QVERIFY(text);
        QCOMPARE(text->text, QStringLiteral(" Hardware not detected!"));
        QCOMPARE(drawnText(panelMarkup(*text)), QStringLiteral(" Hardware not detected!"));
        StatusModel model;
        StatusPanels panels(model);
        panels.resize(1400, 30);
        panels.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panels));
        model.ErrorMessage(255);
        QCOMPARE(model.panel(StatusModel::StatusPanel),
                 QStringLiteral("<P align=\"center\"><FONT color=\"clRed\"> Hardware not detected!</FONT>"));
        auto* label = panels.findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        QVERIFY(label);
        QCOMPARE(drawnText(model.panel(StatusModel::StatusPanel)), QStringLiteral(" Hardware not detected!"));
        QCOMPARE(plainText(label->text()), QStringLiteral(" Hardware not detected!"));
    }

    // Every colour name the program writes is drawn at a contrast of at least
    // 4.5:1 against the panel it is drawn on; the stored markup keeps the name.
    void everyColourIsReadableOnItsPanel_data()
    {
        QTest::addColumn<QString>("colour");
        for (const char* name : {"clBlack", "clRed", "clGreen", "clYellow", "clMaroon", "clLime", "clBlue", "clNavy",
                                 "clGray", "clWhite"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyColourIsReadableOnItsPanel()
    {
        QFETCH(QString, colour);
        StatusModel model;
        StatusPanels panels(model);
        const QString markup = panelMarkup(colour, QStringLiteral("Message sent - Acknowledge ignored"));
        model.setPanel(StatusModel::StatusPanel, markup);
        QCOMPARE(model.panel(StatusModel::StatusPanel), markup);
        QLabel* label = panels.label(StatusModel::StatusPanel);
        const QRegularExpression drawn(QStringLiteral("color=\"(#[0-9a-f]{6})\""));
        const QRegularExpressionMatch match = drawn.match(label->text());
        QVERIFY2(match.hasMatch(), qPrintable(label->text()));
        const double ratio = contrast(QColor(match.captured(1)), label->palette().color(label->backgroundRole()));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 drawn as %2: %3").arg(colour, match.captured(1)).arg(ratio)));
    }

    // A text wider than its panel ends in "…" and shows whole as the tooltip;
    // the stored markup is the whole text.
    void aTextTooLongForItsPanelIsElidedWithTheWholeTextAsTooltip()
    {
        StatusModel model;
        StatusPanels panels(model);
        panels.resize(1400, 30);
        panels.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panels));
        const QString longText = QStringLiteral("Invalid Hex File: wrong checksum in line 12345 of a very long file");
        model.setPanel(StatusModel::FrequencyPanel, panelMarkup(QStringLiteral("clRed"), longText));
        QLabel* narrow = panels.label(StatusModel::FrequencyPanel);
        QVERIFY(narrow->text().contains(QChar(0x2026)));
        QCOMPARE(narrow->toolTip(), longText);
        QCOMPARE(model.panel(StatusModel::FrequencyPanel), panelMarkup(QStringLiteral("clRed"), longText));
        model.setPanel(StatusModel::FrequencyPanel, panelMarkup(QStringLiteral("clBlack"), QStringLiteral("30 kHz")));
        QVERIFY(!narrow->text().contains(QChar(0x2026)));
        QCOMPARE(narrow->toolTip(), QString());
    }

    // At a 1024-pixel-wide frame the four panels give way, so nothing beside
    // them (the adapter's name) is drawn over a panel.
    void thePanelsFitBesideTheAdapterNameAt1024Pixels()
    {
        StatusModel model;
        QWidget bar;
        auto* layout = new QHBoxLayout(&bar);
        auto* panels = new StatusPanels(model);
        auto* adapter = new QLabel(QStringLiteral("Parallel port (Linux ppdev)"));
        layout->addWidget(panels, 1);
        layout->addWidget(adapter);
        bar.resize(1024, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QRect last = panels->label(3)->geometry().translated(panels->pos());
        QVERIFY2(last.right() < adapter->geometry().left(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(last.right()).arg(adapter->geometry().left())));
        QVERIFY(adapter->width() >= adapter->sizeHint().width());
    }

private:
    // Relative luminance and contrast as the accessibility guidelines define them.
    static double contrast(const QColor& a, const QColor& b)
    {
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        auto luminance = [&](const QColor& c) {
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        const double x = luminance(a), y = luminance(b);
        return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
    }
};

QTEST_MAIN(StatusPanelsTest)
#include "status_panels_test.moc"
