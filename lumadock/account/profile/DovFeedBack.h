#pragma once

#include "app/DovServices.h"
#include "config/RestfulConfig.h"
#include "controller/DovOwnRequests.h"

#include <QWidget>

#include <memory>

class DovControl;
class DovInfoPopupWidget;
class QLabel;
class QPushButton;
class QTextEdit;

// The feedback tab of the settings dialog: a text box whose content is sent to the account
// service. Text not sent yet is kept in "data/<phone>/feedback.txt" under the user's
// application-data folder ("guest" in place of a phone number that is missing or not all
// digits), readable by its owner only. The box holds the text of the account signed in
// now: when another account signs in or out, the text goes to its own account's file and
// the new account's text is read. Answers and refusals appear in the page's message box,
// with the reason, and the text stays; a time-out shows in its status line.
class DovFeedBack : public QWidget
{
    Q_OBJECT

public:
    DovFeedBack(QWidget* parent, const DovServices& services);
    ~DovFeedBack() override;

    // The file of the user signed in now on that controller.
    static QString feedbackFile(DovControl* control);

    void clearText();
    void clearTip();
    // Length of the text without leading and trailing blanks.
    int textLength() const;
    // Replaces the signed-in account's file's content by the text box's; false, told in the
    // message box, when the file could not be written.
    bool saveContent();
    // When another account has signed in or out since the text was read or saved, the
    // box's text, when changed, is written to the file of the account it was typed for,
    // and the box takes the text saved for the account signed in now.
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
    bool writeContent();
    void showMessage(const QString& text);
    // The feedback did not go through, for the reason given.
    void showFailure(const QString& reason);
    void pasteAtEnd();

    DovServices m_services;
    DovOwnRequests m_requests;
    QLabel* m_labelMsg = nullptr;
    QTextEdit* m_textEditContent = nullptr;
    QPushButton* m_pushButtonFeedback = nullptr;
    std::unique_ptr<DovInfoPopupWidget> m_popup;
    // The file of the account whose text the box holds, and the text as that file was
    // last read or written.
    QString m_strTextFile;
    QString m_strSavedText;
};
