/*
 * A dialog that turns a typed hex address, or one picked from the list of earlier ports, into a
 * portAdded signal. The constructor reads the list from the settings and the destructor writes it
 * back; because the dialog deletes itself on close, closing it is what saves the list.
 * portAddressProblem checks each typed address, entries are stored in four-digit form, and an
 * event filter on the edit keeps it to hex digits in upper case.
 */
#include "shell/add_lpt_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "shell/bus_options.h"
#include "widgets/device_window.h"

namespace tw {

namespace {

// Settings key of stored slot n, numbered from 1.
QString valueName(int n)
{
    return QStringLiteral("NonstandardLPT%1").arg(n);
}

QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TfrmAddLPT::TfrmAddLPT(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAddLPT"));
    // Closing deletes the dialog, which runs the destructor and so saves the list; a caller must
    // not keep the pointer past close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add new LPT Port"));

    auto* groupBox1 = new QGroupBox(QStringLiteral("Add a new port"), this);
    groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    edtPortValue_ = new QLineEdit(QStringLiteral("0000"), groupBox1);
    edtPortValue_->setObjectName(QStringLiteral("edtPortValue"));
    // Four digits is the widest address portAddressProblem accepts; the filter installed next sees
    // every key press before the edit does.
    edtPortValue_->setMaxLength(4);
    edtPortValue_->setFixedWidth(60);
    edtPortValue_->installEventFilter(this);
    auto* btnAddLPT = new QPushButton(QStringLiteral("Add port"), groupBox1);
    btnAddLPT->setObjectName(QStringLiteral("btnAddLPT"));
    auto* row1 = new QHBoxLayout;
    row1->addWidget(edtPortValue_);
    row1->addWidget(new QLabel(QStringLiteral("hex"), groupBox1));
    row1->addStretch(1);
    row1->addWidget(btnAddLPT);
    // Why a typed address was refused, in red under it.
    lblPortProblem_ = new QLabel(groupBox1);
    lblPortProblem_->setObjectName(QStringLiteral("lblPortProblem"));
    lblPortProblem_->setWordWrap(true);
    QPalette red = lblPortProblem_->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    lblPortProblem_->setPalette(red);
    // Hidden until a refused address fills it.
    lblPortProblem_->hide();
    auto* g1 = new QVBoxLayout(groupBox1);
    g1->addLayout(row1);
    g1->addWidget(lblPortProblem_);
    g1->addWidget(wrapped(
        QStringLiteral("If you have a non-standard parallel port installed in your PC, you can manually add it to "
                       "the list of available parallel ports.  Enter the hex address of the parallel port, then "
                       "press the Add Port button.  A non-standard port is generally a PCI-based add-in card.  If "
                       "you have an add-in card, obtain its address from Device Manager within the Control Panel.  "
                       "See the Software User Manual for more details."),
        groupBox1));

    auto* groupBox2 = new QGroupBox(QStringLiteral("Add a previously used port"), this);
    groupBox2->setObjectName(QStringLiteral("GroupBox2"));
    lstPort_ = new QListWidget(groupBox2);
    lstPort_->setObjectName(QStringLiteral("lstPort"));
    lstPort_->setFixedWidth(90);
    auto* btnAddFromRegistry = new QPushButton(QStringLiteral("Add port"), groupBox2);
    btnAddFromRegistry->setObjectName(QStringLiteral("btnAddFromRegistry"));
    auto* btnDeleteAddress = new QPushButton(QStringLiteral("Delete Port"), groupBox2);
    btnDeleteAddress->setObjectName(QStringLiteral("btnDeleteAddress"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAddFromRegistry);
    buttons->addWidget(btnDeleteAddress);
    buttons->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(lstPort_);
    row2->addLayout(buttons);
    row2->addWidget(wrapped(
        QStringLiteral("If you previously added a port, the information is saved here.  Select the port address, "
                       "then press the Add Port button to use this port.  If a port is no longer available, or if "
                       "the address was entered incorrectly, highlight the desired address and press the Delete "
                       "Port button."),
        groupBox2), 1);
    auto* g2 = new QVBoxLayout(groupBox2);
    g2->addLayout(row2);

    auto* btnDone = new QPushButton(QStringLiteral("Close"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupBox1);
    layout->addWidget(groupBox2);
    layout->addWidget(btnDone, 0, Qt::AlignRight);
    resize(520, 360);

    connect(btnAddLPT, &QPushButton::clicked, this, &TfrmAddLPT::btnAddLPTClick);
    connect(btnAddFromRegistry, &QPushButton::clicked, this, &TfrmAddLPT::btnAddFromRegistryClick);
    connect(btnDeleteAddress, &QPushButton::clicked, this, &TfrmAddLPT::btnDeleteAddressClick);
    connect(btnDone, &QPushButton::clicked, this, &QDialog::close);

    // Slots 1 to kMaxStored are read in order and missing ones are skipped, so gaps close up in
    // the list: filled slots 1 and 3 become the first two rows.
    QSettings settings;
    for (int n = 1; n <= kMaxStored; ++n)
        if (settings.contains(valueName(n)))
            lstPort_->addItem(settings.value(valueName(n)).toString());
}

TfrmAddLPT::~TfrmAddLPT()
{
    QSettings settings;
    // Every slot is removed first, so entries deleted from the list or slots left behind by a gap
    // do not survive; the rows are then written as slots 1, 2 and so on with no hole.
    for (int n = kMaxStored; n >= 1; --n)
        settings.remove(valueName(n));
    for (int i = 0; i < lstPort_->count() && i < kMaxStored; ++i)
        settings.setValue(valueName(i + 1), lstPort_->item(i)->text());
}

void TfrmAddLPT::btnAddLPTClick()
{
    const QString text = edtPortValue_->text().toUpper();
    // With no problem the label is cleared and hidden, so an earlier refusal disappears once a
    // valid address is added.
    const auto problem = portAddressProblem(text);
    lblPortProblem_->setText(problem.value_or(QString()));
    lblPortProblem_->setVisible(problem.has_value());
    if (problem)
        return;
    const std::uint16_t base = parsePortAddress(text);
    // Remember the port for next time (once), and offer it on the Options menu now.
    const QString entry = portHex(base);
    // A list already holding ten entries takes no new one, but the port is still offered through
    // the signal.
    if (lstPort_->findItems(entry, Qt::MatchFixedString).isEmpty() && lstPort_->count() < kMaxStored)
        lstPort_->addItem(entry);
    emit portAdded(base);
}

void TfrmAddLPT::btnAddFromRegistryClick()
{
    if (QListWidgetItem* item = lstPort_->currentItem())
        if (const auto base = storedPortAddress(item->text()))
            emit portAdded(*base);
}

void TfrmAddLPT::btnDeleteAddressClick()
{
    // Deletes only when the current row is also selected, so a current row whose selection was
    // cleared stays; takeItem hands the item over, hence the delete.
    if (lstPort_->currentItem() && lstPort_->currentItem()->isSelected())
        delete lstPort_->takeItem(lstPort_->currentRow());
}

bool TfrmAddLPT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtPortValue_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows keys the hex filter refuses, so they never reach the edit.
        if (!DeviceWindow::keyPassesHexFilter(key->key(), key->text(), key->modifiers()))
            return true;
        // The key is inserted upper-cased by hand and the original swallowed, so the field only
        // ever holds capitals.
        if (!key->text().isEmpty() && key->text().at(0).isLower()) {
            // Upper case as typed.
            edtPortValue_->insert(key->text().toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddLPT::keyPressEvent(QKeyEvent* event)
{
    // Return must not close the dialog: it belongs to the address field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace tw
