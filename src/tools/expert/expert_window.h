#pragma once
// Expert Mode: a list of hand-written bus messages in the token language, sent one
// at a time, all in order, as a numbered sequence once or continuously, with a
// delay after each; the trigger output and input of the adapter; list editing
// through the Message and Sequence Editors; and the list kept as a text file.
#include "tools/expert/expert_tokens.h"
#include "tools/expert/message_editor.h"
#include "tools/expert/message_table.h"
#include "tools/expert/sequence_editor.h"
#include "widgets/device_window.h"

#include <QPointer>
#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;

namespace tw {

class TfrmMessage : public DeviceWindow {
    Q_OBJECT
public:
    explicit TfrmMessage(AppContext& context);
    ~TfrmMessage() override;

    bool canClose() override;

    // Tool buttons and their menu items (one action each).
    void btnNewClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnCloseClick();
    void btnAddRowClick();
    void btnDeleteRowClick();
    void btnClearRowClick();
    void btnCopyClick();
    void btnPasteClick();
    void btnCompressClick();
    // Trigger bars.
    void btnReadClick();
    void btnTriggerHighClick();
    void btnTriggerLowClick();
    // Sending.
    void btnSendOneClick();
    void btnSendAllClick();
    void btnSequenceClick();
    void btnSendContinuousClick();
    // Editors.
    void grdDataDblClick();
    void edtSequenceDblClick();

    [[nodiscard]] expert::MessageTable& messages() { return table_; }
    // The active message row, from 0.
    [[nodiscard]] int activeRow() const;
    void setActiveRow(int row);
    [[nodiscard]] bool changed() const { return changed_; }
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] QString sequence() const;
    // Null until first used.
    [[nodiscard]] TfrmEditor* messageEditor() const { return editor_; }
    [[nodiscard]] TfrmSequenceEditor* sequenceEditor() const { return sequenceEditor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (expert_window_layout.cpp).
    void buildActions();
    void buildLayout();
    void buildMenus();
    QAction* action(const char* name, const QString& caption, const QString& hint, void (TfrmMessage::*handler)());

    // Sending.
    // Sends message row (from 0) as a write or a read; false when it failed or
    // could not be sent, after saying why.
    bool sendRow(int row);
    // One pass over the sequence; false when a message failed.
    bool sequencePass();
    void showSending(const QString& text);
    void showTriggerOut(std::uint8_t level);
    // Clicks on the send buttons that came while a send ran are dropped; a close
    // asked for meanwhile happens now.
    void finishSend();

    // Files (expert_window_files.cpp).
    enum class Unsaved {
        None, // nothing was changed, or it has been saved
        Dropped, // the user chose not to save
        Cancel, // the user cancelled, or the save did not happen
    };
    // "Save changes?" when the list changed, with Yes and No (and Cancel).
    [[nodiscard]] Unsaved askSaveChanges(bool offerCancel);
    // The save dialog and the file; false when cancelled or not written.
    [[nodiscard]] bool saveAs();
    void openFile(const QString& path);

    void showMessageEditor();
    void hideEditors();
    void updateActiveRowText();

    expert::MessageTable table_;
    std::optional<expert::MessageFields> clipboard_;
    bool changed_ = false;
    bool sending_ = false; // one of Send Message, Send All, Send Sequence runs
    bool running_ = false; // Send Continuously runs
    bool busHeld_ = false; // the last message ended without STOP
    QString folder_;

    QTableView* grdData_ = nullptr;
    QLineEdit* edtRow_ = nullptr;
    QLineEdit* edtSequence_ = nullptr;
    QLabel* lblSending_ = nullptr;
    QLabel* lblTrigger_ = nullptr;
    QLabel* lblTriggerOut_ = nullptr;
    QPushButton* btnSendContinuous_ = nullptr;
    QToolBar* tlbFile_ = nullptr;
    QToolBar* tlbEdit_ = nullptr;
    QToolBar* tlbTriggerIn_ = nullptr;
    QToolBar* tlbTriggerOut_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* actNew_ = nullptr;
    QAction* actOpen_ = nullptr;
    QAction* actSave_ = nullptr;
    QAction* actClose_ = nullptr;
    QAction* actAddRow_ = nullptr;
    QAction* actDeleteRow_ = nullptr;
    QAction* actClearRow_ = nullptr;
    QAction* actCopy_ = nullptr;
    QAction* actPaste_ = nullptr;
    QAction* actCompress_ = nullptr;
    QPointer<TfrmEditor> editor_;
    QPointer<TfrmSequenceEditor> sequenceEditor_;
};

} // namespace tw
