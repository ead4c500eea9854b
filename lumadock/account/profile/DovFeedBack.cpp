/*
 * Feedback tab whose text box is backed by one file per account, which loadContent reads and
 * writeContent replaces atomically. loadForCurrentUser compares the current account's file path
 * with m_strTextFile; when the account has changed, it saves any unsaved text to the old file and
 * then loads the new one. The send button goes through the same switch before handing the trimmed
 * text to the controller. m_requests routes the outcome to one of four handlers, which report
 * through the popup or the status line. An event filter on the box and its viewport replaces the
 * paste key and swallows middle-click releases.
 */
#include "DovFeedBack.h"

#include "prompt/DovErrorText.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "controller/DovControl.h"

#include "VokButtonsBar.h"
#include "VokPrivateFiles.h"

#include <QClipboard>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The most characters a single paste brings from the clipboard.
const int kPasteLimit = 1000;

// True only for a non-empty run of ASCII digits: "" and "+8613800000000" both give false, so a
// missing phone number or one with a sign files under "guest".
bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

} // namespace

DovFeedBack::DovFeedBack(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_requests(services.control())
    , m_popup(std::make_unique<DovInfoPopupWidget>(true))
{
    setupUi();
    // Sets m_strTextFile and m_strSavedText, which every later account switch compares against.
    loadContent();
    m_popup->setObjectName(QStringLiteral("feedbackMessage"));
    m_popup->infoPanel()->setPanelType(4);
    m_popup->buttonsBar()->setButtonFlags(VokButtonsBar::AcceptButton);
    m_textEditContent->setPlaceholderText(tr("请输入您的宝贵意见"));
    clearTip();

    connect(m_pushButtonFeedback, &QPushButton::clicked, this,
            &DovFeedBack::on_pushButton_feedback_clicked);
    DovControl* control = m_services.control();
    // Sign-in, guest sign-in and sign-out all lead to the same check, which does nothing while the
    // file path stays the same.
    connect(control, &DovControl::signal_loginSuccessed, this, &DovFeedBack::loadForCurrentUser);
    connect(control, &DovControl::signal_tempUserSuccessed, this, &DovFeedBack::loadForCurrentUser);
    connect(control, &DovControl::signal_logoutSuccessed, this, &DovFeedBack::loadForCurrentUser);
    // Handlers for an answer, a refusal carrying the service's code and description, a time-out,
    // and any other failure, whose text comes from DovErrorText.
    m_requests.on(
        RestfulConfig::eFunc_Dov_Feedback,
        {[this](const DovRequestOutcome&) { slot_userFeedbackSuccess(); },
         [this](const DovRequestOutcome& outcome) {
             slot_userFeedbackFailed(outcome.respCode(), outcome.codeDesc());
         },
         [this](const DovRequestOutcome& outcome) { slot_OnDovTimeout(outcome.request().type()); },
         [this](const DovRequestOutcome& outcome) {
             showFailure(DovErrorText::ofFailedRequest(outcome));
         }});
    connect(m_popup->buttonsBar(), &VokButtonsBar::signal_Accept, this, &DovFeedBack::slot_Accept);
    connect(m_popup->buttonsBar(), &VokButtonsBar::signal_Reject, this, &DovFeedBack::slot_Reject);
    // Keys reach the text box, mouse buttons its viewport.
    m_textEditContent->installEventFilter(this);
    m_textEditContent->viewport()->installEventFilter(this);
}

DovFeedBack::~DovFeedBack() = default;

void DovFeedBack::setupUi()
{
    setObjectName(QStringLiteral("DovFeedBack"));
    resize(602, 411);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 30, 20);

    m_labelMsg = new QLabel(this);
    m_labelMsg->setObjectName(QStringLiteral("label_msg"));
    m_labelMsg->setFixedSize(550, 41);
    m_labelMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_labelMsg);
    m_textEditContent = new QTextEdit(this);
    m_textEditContent->setObjectName(QStringLiteral("textEdit_content"));
    m_textEditContent->setAcceptRichText(false);
    layout->addWidget(m_textEditContent);
    m_pushButtonFeedback = new QPushButton(tr("feedback"), this);
    m_pushButtonFeedback->setObjectName(QStringLiteral("pushButton_feedback"));
    m_pushButtonFeedback->setFixedSize(70, 28);
    layout->addWidget(m_pushButtonFeedback, 0, Qt::AlignRight);
}

QString DovFeedBack::feedbackFile(DovControl* control)
{
    // Example: phone "13812345678" gives "<app data>/data/13812345678/feedback.txt", and an empty
    // phone gives "<app data>/data/guest/feedback.txt".
    const QString phone = control->accountInfo()->phone();
    const QString owner = allDigits(phone) ? phone : QStringLiteral("guest");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/data/") + owner + QStringLiteral("/feedback.txt");
}

// The signed-in account's text; a file that cannot be read leaves the box empty.
void DovFeedBack::loadContent()
{
    // Set before reading, so a later writeContent goes to this account's file even if the file
    // cannot be read now.
    m_strTextFile = feedbackFile(m_services.control());
    m_textEditContent->clear();
    QFile file(m_strTextFile);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Trimmed on load, so a file holding only blanks leaves the box empty.
        const QString saved = QString::fromUtf8(file.readAll()).trimmed();
        if (!saved.isEmpty())
            m_textEditContent->setPlainText(saved);
    }
    // Taken from the box rather than from the raw file, so text that was just loaded compares as
    // unchanged.
    m_strSavedText = m_textEditContent->toPlainText();
}

void DovFeedBack::loadForCurrentUser()
{
    // Same account: the box keeps whatever is being typed.
    if (feedbackFile(m_services.control()) == m_strTextFile)
        return;
    // m_strTextFile still names the previous account here, so changed text is saved to the account
    // it was typed for before the new file is read.
    if (m_textEditContent->toPlainText() != m_strSavedText)
        writeContent();
    loadContent();
}

bool DovFeedBack::saveContent()
{
    // Switches accounts first, so the write below goes to the file of the account signed in now.
    loadForCurrentUser();
    return writeContent();
}

// The box's text into the file of the account it belongs to.
bool DovFeedBack::writeContent()
{
    const QString text = m_textEditContent->toPlainText();
    QSaveFile file(m_strTextFile);
    // The chain stops at the first failing step; the QSaveFile only replaces the old file on
    // commit, so on failure both the file and m_strSavedText stay as they were.
    const bool saved = Vok::VokPrivateFiles::makeFolder(QFileInfo(m_strTextFile).path())
                       && file.open(QIODevice::WriteOnly | QIODevice::Text)
                       && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                       && file.write(text.toUtf8()) >= 0 && file.commit();
    if (saved)
        m_strSavedText = text;
    else
        showMessage(tr("The feedback text could not be kept"));
    return saved;
}

void DovFeedBack::clearText()
{
    m_textEditContent->clear();
}

void DovFeedBack::clearTip()
{
    m_labelMsg->clear();
    m_labelMsg->hide();
}

int DovFeedBack::textLength() const
{
    // Example: "  abc \n" gives 3.
    return m_textEditContent->toPlainText().trimmed().length();
}

DovInfoPopupWidget* DovFeedBack::messageBox() const
{
    return m_popup.get();
}

void DovFeedBack::showMessage(const QString& text)
{
    m_popup->infoPanel()->setMessageText(text);
    // Centred on the page; its own position counted once.
    QRect place(QPoint(0, 0), m_popup->size());
    // The popup is positioned in screen coordinates, so the page's centre is mapped to global
    // coordinates first.
    place.moveCenter(mapToGlobal(rect().center()));
    m_popup->move(place.topLeft());
    m_popup->show();
}

void DovFeedBack::on_pushButton_feedback_clicked()
{
    // If the account has changed, this replaces the box's text with the new account's text before
    // it is read for sending.
    loadForCurrentUser();
    const QString text = m_textEditContent->toPlainText().trimmed();
    if (text.isEmpty()) {
        showMessage(tr("feedback content is empty"));
        return;
    }
    // The request returned by userFeedback is handed to m_requests, whose handlers from the
    // constructor take its outcome.
    m_requests.sent(m_services.control()->userFeedback(text));
}

void DovFeedBack::slot_userFeedbackSuccess()
{
    // The file is not rewritten here, so the next account switch sees the empty box differ from
    // m_strSavedText and writes the empty text.
    m_textEditContent->clear();
    m_textEditContent->setPlaceholderText(tr("请输入您的宝贵意见"));
    showMessage(tr("feedback successed"));
}

// The service's own words say why it refused.
void DovFeedBack::slot_userFeedbackFailed(const QString&, const QString& description)
{
    showFailure(description);
}

void DovFeedBack::showFailure(const QString& reason)
{
    const QString failed = tr("feedback failed");
    // Example: reason "x" shows "feedback failed" and "x" on two lines; an empty reason shows the
    // first line only.
    showMessage(reason.isEmpty() ? failed : failed + QLatin1Char('\n') + reason);
}

void DovFeedBack::slot_Accept()
{
    m_popup->hide();
}

void DovFeedBack::slot_Reject()
{
    m_popup->hide();
}

void DovFeedBack::slot_OnDovTimeout(RestfulConfig::eFuncType type)
{
    // Time-outs of other request types do not belong to this page.
    if (type != RestfulConfig::eFunc_Dov_Feedback)
        return;
    m_labelMsg->setText(DovErrorText::timedOut());
    m_labelMsg->show();
}

// A paste goes to the end of the trimmed text and brings at most the clipboard's first
// thousand characters.
void DovFeedBack::pasteAtEnd()
{
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // Typing position is ignored: a box holding "abc  " and a 1500-character clipboard give "abc"
    // followed by the clipboard's first 1000 characters.
    m_textEditContent->setPlainText(m_textEditContent->toPlainText().trimmed()
                                    + pasted.left(kPasteLimit));
    m_textEditContent->moveCursor(QTextCursor::End);
}

bool DovFeedBack::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        pasteAtEnd();
        // Returning true stops the text box's own paste from running as well.
        return true;
    }
    // The release is swallowed on the viewport, where the mouse events arrive, so a middle click
    // cannot paste the selection.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return true;
    return QWidget::eventFilter(watched, event);
}
