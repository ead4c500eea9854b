#pragma once

#include "config/RestfulConfig.h"

#include <QWidget>

#include <memory>

class AccountRequest;
class DovInfoPopupWidget;
class QLabel;
class QPushButton;
class QTextEdit;

// The feedback tab of the settings dialog: a text box whose content is sent to the account
// service. Text not sent yet is kept in "data/<phone>/feedback.txt" under the user's
// application-data folder ("guest" in place of a phone number that is missing or not all
// digits), readable by its owner only. Answers and refusals appear in the page's message
// box, with the reason, and the text stays; a time-out shows in its status line.
class DovFeedBack : public QWidget
{
    Q_OBJECT

public:
    explicit DovFeedBack(QWidget* parent = nullptr);
    ~DovFeedBack() override;

    // The file of the user signed in now.
    static QString feedbackFile();

    void clearText();
    void clearTip();
    // Length of the text without leading and trailing blanks.
    int textLength() const;
    // Replaces the file's content by the text box's; false, told in the message box, when
    // the file could not be written.
    bool saveContent();
    // When another user has signed in since the text was read or saved and the box is
    // empty, the new user's saved text fills it.
    void loadForCurrentUser();

    DovInfoPopupWidget* messageBox() const;

public slots:
    void on_pushButton_feedback_clicked();
    void slot_userFeedbackSuccess();
    void slot_userFeedbackFailed(const QString& code, const QString& description);
    void slot_Accept();
    void slot_Reject();
    void slot_OnDovTimeout(RestfulConfig::eFuncType type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void loadContent();
    void showMessage(const QString& text);
    // The feedback did not go through, for the reason given.
    void showFailure(const QString& reason);
    void pasteAtEnd();

    QLabel* m_labelMsg = nullptr;
    QTextEdit* m_textEditContent = nullptr;
    QPushButton* m_pushButtonFeedback = nullptr;
    std::unique_ptr<DovInfoPopupWidget> m_popup;
    AccountRequest* m_sending = nullptr;
    // The file the text box's text was last read from or saved to.
    QString m_strTextFile;
};
