/*
 * Tests the feedback page DovFeedBack against a running TestServices program whose signed-in
 * account is switched by signIn. Each test gets a fresh page made in init after the data folder is
 * wiped and a first test account is signed in, with a default failing reply set for the
 * user/feedback request. Tests type into the page's text box, call saveContent, loadForCurrentUser
 * or the send slot, or emit the controller's signals, then check the per-account file under the
 * data folder, the form the service received, the message box and the status line. The file
 * helpers read and write directly on disk, so the page's own file handling is judged from outside.
 */
#include "ForeignAnswers.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "OpenUmask.h"

#include "profile/DovFeedBack.h"

#include "prompt/DovInfoPopupWidget.h"

#include "controller/DovControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest>

namespace {

// The controller whose account the page reads when it picks its file.
DovControl* control()
{
    return TestServices::program().control();
}

// Sets only a token and a phone: the phone decides which file the page uses, and the token is what
// a send must carry.
void signIn(const QString& phone)
{
    DovAccountInfo account;
    account.setToken(QStringLiteral("tk-feedback"));
    account.setPhone(phone);
    control()->setAccountInfo(account);
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/data");
}

// Where the page is expected to keep an owner's text: data/<owner>/feedback.txt under the app data
// folder.
QString fileOf(const QString& owner)
{
    return dataFolder() + QLatin1Char('/') + owner + QStringLiteral("/feedback.txt");
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A marker instead of empty bytes, so a missing file never compares equal to an empty saved
    // text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Creates the parent folders first; a failed QVERIFY here returns only from this helper, not from
// the calling test.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Truncate makes shorter content replace the whole file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// The feedback page: its text kept in a file of the signed-in user's, sent to the account
// service, and the answers in its message box.
class tst_DovFeedBack : public QObject
{
    Q_OBJECT

private:
    TestServices m_services;
    // Rebuilt in init for each test, and again where a test needs a page made for another account.
    std::unique_ptr<DovFeedBack> m_page;

    QTextEdit* text() const
    {
        return m_page->findChild<QTextEdit*>(QStringLiteral("textEdit_content"));
    }
    // The message box's text while it is shown, else empty.
    QString message() const
    {
        // A hidden box reports empty, so a leftover text from an earlier message never counts.
        DovInfoPopupWidget* box = m_page->messageBox();
        return box->isVisible() ? box->findChild<QLabel*>(QStringLiteral("info"))->text()
                                : QString();
    }
    // The page's status line, used when an answer does not come in time.
    QLabel* status() const { return m_page->findChild<QLabel*>(QStringLiteral("label_msg")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{4})));
        m_services.serveMeetings();
    }

    void init()
    {
        // Wipes every saved text, signs the first account in and sets the default reply before the
        // page is made, so the page starts empty for that account.
        QDir(dataFolder()).removeRecursively();
        signIn(QStringLiteral("13800000001"));
        m_services.replyAnswered("user", "feedback");
        m_page = std::make_unique<DovFeedBack>(nullptr, m_services.services());
    }

    // Only the plain phone number keeps its own folder; every other row, with climbs, an absolute
    // path, a trailing line break or full-width digits, must fall back to guest.
    void fileStaysInsideTheDataFolder_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("owner");
        QTest::newRow("phone number") << "13800000001"
                                      << "13800000001";
        QTest::newRow("not signed in") << ""
                                       << "guest";
        QTest::newRow("parent folders") << "../../.."
                                        << "guest";
        QTest::newRow("digits and a climb") << "138/../../x"
                                            << "guest";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << "guest";
        QTest::newRow("digits and a line break") << "13800000001\n"
                                                 << "guest";
        QTest::newRow("full-width digits") << "１３８"
                                           << "guest";
    }

    void fileStaysInsideTheDataFolder()
    {
        QFETCH(QString, phone);
        QFETCH(QString, owner);
        signIn(phone);
        const QString path = DovFeedBack::feedbackFile(control());
        QCOMPARE(path, fileOf(owner));
        // cleanPath leaving the path unchanged shows no . or .. parts survived.
        QCOMPARE(QDir::cleanPath(path), path);

        // The page is made for the account signed in.
        QDir(dataFolder()).removeRecursively();
        // Rebuilt after the wipe so the page picks the signed-in account's file.
        m_page = std::make_unique<DovFeedBack>(nullptr, m_services.services());
        text()->setPlainText(QStringLiteral("意见"));
        QVERIFY(m_page->saveContent());
        QCOMPARE(contentOf(path), QStringLiteral("意见").toUtf8());
        QStringList written;
        // Lists every file under the data folder; exactly one, the expected path, may exist, so
        // nothing was written anywhere else.
        QDirIterator files(dataFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            written << files.next();
        QCOMPARE(written, QStringList{path});
    }

    void savedTextIsOwnersOnlyAndReplacedWhole()
    {
        text()->setPlainText(QStringLiteral("a much longer first text"));
        QVERIFY(m_page->saveContent());
        // Group and other bits must all be off; then a shorter save must replace the longer text,
        // and an empty box must leave an empty file rather than none.
        QCOMPARE(QFile(fileOf("13800000001")).permissions()
                     & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup
                        | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());
        text()->setPlainText(QStringLiteral("short"));
        QVERIFY(m_page->saveContent());
        QCOMPARE(contentOf(fileOf("13800000001")), QByteArray("short"));
        text()->clear();
        QVERIFY(m_page->saveContent());
        QCOMPARE(contentOf(fileOf("13800000001")), QByteArray());
    }

    void foldersAreTheUsersAloneWhateverTheUmask()
    {
        {
            // OpenUmask opens the process umask for this block only; the modes checked after it
            // must still be 0600 and 0700, so the page sets them itself.
            OpenUmask open;
            text()->setPlainText(QStringLiteral("private"));
            QVERIFY(m_page->saveContent());
        }
        QCOMPARE(OpenUmask::modeOf(fileOf("13800000001")), mode_t(0600));
        QCOMPARE(OpenUmask::modeOf(dataFolder() + QStringLiteral("/13800000001")), mode_t(0700));
        QCOMPARE(OpenUmask::modeOf(dataFolder()), mode_t(0700));
        // Even the app data folder above data must end up readable by the user alone.
        QCOMPARE(
            OpenUmask::modeOf(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
            mode_t(0700));
    }

    void savedTextComesBackTrimmed()
    {
        // Blank space and line breaks around the text are dropped on load, and textLength counts
        // only the four characters left.
        write(fileOf("13800000001"), "  \n 反馈内容 \n ");
        DovFeedBack page(nullptr, m_services.services());
        QCOMPARE(page.findChild<QTextEdit*>(QStringLiteral("textEdit_content"))->toPlainText(),
                 QStringLiteral("反馈内容"));
        QCOMPARE(page.textLength(), 4);
    }

    void failedSaveIsTold()
    {
        // A file where the user's folder should be.
        write(dataFolder() + QStringLiteral("/13800000001"), "in the way");
        // A file occupies the user's folder path, so the folder cannot be made; the save returns
        // false and the page shows its message.
        text()->setPlainText(QStringLiteral("not kept"));
        QVERIFY(!m_page->saveContent());
        QCOMPARE(message(), QStringLiteral("The feedback text could not be kept"));
    }

    // The page is made before the start-up sign-in: a text saved for the user who signs in
    // later fills the empty box when the dialog is shown.
    void userSignedInLaterGetsTheirText()
    {
        // Written after init made the page, so only loadForCurrentUser can bring it in.
        write(fileOf("13900000002"), "saved earlier");
        signIn(QStringLiteral("13900000002"));
        m_page->loadForCurrentUser();
        QCOMPARE(text()->toPlainText(), QStringLiteral("saved earlier"));

        // The same user again: a text the user threw away stays away.
        text()->clear();
        // Loading again for the same user keeps the cleared box instead of reading the file back.
        m_page->loadForCurrentUser();
        QCOMPARE(text()->toPlainText(), QString());

        // Text typed for one user goes to that user's file when another signs in.
        text()->setPlainText(QStringLiteral("typed"));
        write(fileOf("13700000003"), "other user's");
        signIn(QStringLiteral("13700000003"));
        // Switching account writes the box to the previous owner's file before the new owner's
        // text is loaded.
        m_page->loadForCurrentUser();
        QCOMPARE(text()->toPlainText(), QStringLiteral("other user's"));
        QCOMPARE(contentOf(fileOf("13900000002")), QByteArray("typed"));
    }

    // One account's text never shows, is saved or is sent under another account: it waits
    // in its own account's file, however the other account arrives and whatever is done
    // with the box next.
    void textStaysWithTheAccountItWasTypedFor_data()
    {
        QTest::addColumn<QString>("arrival"); // the controller's signal, or none
        QTest::addColumn<QString>("next");    // what the user does after it
        QTest::addColumn<QString>("other");   // the other account's phone
        // Three signals plus none; logout and temporary user leave no phone, so their text lives
        // in guest's file.
        const QStringList arrivals{"login", "temporary user", "logout", "none"};
        for (const QString& arrival : arrivals) {
            const QString other = arrival == "logout" || arrival == "temporary user"
                                      ? QString()
                                      : QStringLiteral("13700000003");
            // Each arrival is crossed with three next steps, giving twelve rows.
            for (const char* next : {"look", "close", "send"}) {
                QTest::addRow("%s, then %s", qPrintable(arrival), next)
                    << arrival << QString::fromLatin1(next) << other;
            }
        }
    }

    void textStaysWithTheAccountItWasTypedFor()
    {
        QFETCH(QString, arrival);
        QFETCH(QString, next);
        QFETCH(QString, other);
        const QString otherFile = fileOf(other.isEmpty() ? QStringLiteral("guest") : other);
        write(otherFile, "other account's text");
        text()->setPlainText(QStringLiteral("first account's text"));

        // The account changes before any signal, so the "none" rows check that the page notices
        // the change at its next action alone.
        signIn(other);
        if (arrival == "login")
            emit control()->signal_loginSuccessed();
        else if (arrival == "temporary user")
            emit control()->signal_tempUserSuccessed();
        else if (arrival == "logout")
            emit control()->signal_logoutSuccessed();

        if (next == "close") {
            QVERIFY(m_page->saveContent());
        } else if (next == "send") {
            // The form must carry the other account's saved text, never the first account's typed
            // one; the default reply makes the send fail.
            m_page->on_pushButton_feedback_clicked();
            QTRY_COMPARE(m_services.formsTo("user", "feedback").size(), 1);
            QCOMPARE(m_services.formsTo("user", "feedback").value(0).value(1).second,
                     QStringLiteral("other account's text"));
            QTRY_VERIFY(message().startsWith(QStringLiteral("feedback failed\n")));
        } else {
            m_page->loadForCurrentUser();
        }
        // Whichever step came last, the box shows the other account's text and each file still
        // holds its own owner's text.
        QCOMPARE(text()->toPlainText(), QStringLiteral("other account's text"));
        QCOMPARE(contentOf(otherFile), QByteArray("other account's text"));
        QCOMPARE(contentOf(fileOf("13800000001")), QByteArray("first account's text"));

        // Back to the first account, its text is there again.
        signIn(QStringLiteral("13800000001"));
        // The login signal alone brings the first account's text back into the box.
        emit control()->signal_loginSuccessed();
        QCOMPARE(text()->toPlainText(), QStringLiteral("first account's text"));
    }

    void sending_data()
    {
        QTest::addColumn<QString>("typed");
        // The trimmed text is what is sent; blanks alone count as empty.
        QTest::addColumn<QString>("sent"); // empty: nothing is sent
        QTest::newRow("text") << "  界面很好用 "
                              << "界面很好用";
        QTest::newRow("blanks only") << " \n\t "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void sending()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        text()->setPlainText(typed);
        m_page->findChild<QPushButton*>(QStringLiteral("pushButton_feedback"))->click();
        // An empty or blank send shows the message and makes no request; the following send of a
        // fixed text proves it, since exactly one form arrives in all.
        if (sent.isEmpty()) {
            QCOMPARE(message(), QStringLiteral("feedback content is empty"));
            // The next, valid send is the only request.
            text()->setPlainText(QStringLiteral("fence"));
            m_page->on_pushButton_feedback_clicked();
        }
        QTRY_COMPARE(m_services.formsTo("user", "feedback").size(), 1);
        // The form carries the signed-in token and the trimmed text, in that order.
        QCOMPARE(m_services.formsTo("user", "feedback").value(0),
                 (TestServices::Items{{"token", "tk-feedback"},
                                      {"feedback", sent.isEmpty() ? "fence" : sent}}));
        QTRY_COMPARE(message(), QStringLiteral("feedback failed\nanswered"));
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("left");
        // A respCode of 200 reports success and clears the box; 10003 shows codeDesc after the
        // failure line and keeps the text.
        QTest::newRow("taken") << QByteArray(R"({"respCode":"200","token":"tk-2"})")
                               << "feedback successed"
                               << "";
        QTest::newRow("refused") << QByteArray(R"({"respCode":"10003","codeDesc":"bad token"})")
                                 << "feedback failed\nbad token"
                                 << "my feedback";
    }

    void answers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(QString, left);
        m_services.reply("user", "feedback", reply);
        text()->setPlainText(QStringLiteral("my feedback"));
        m_page->on_pushButton_feedback_clicked();
        QTRY_COMPARE(this->message(), message);
        QCOMPARE(text()->toPlainText(), left);
        // The placeholder is still in place after either answer.
        QCOMPARE(text()->placeholderText(), QStringLiteral("请输入您的宝贵意见"));
        // Pressing accept must hide the box.
        m_page->messageBox()->findChild<QPushButton*>(QStringLiteral("accept"))->click();
        QVERIFY(!m_page->messageBox()->isVisible());
    }

    // Feedback that does not go through keeps its text, and the page says why: the
    // service's words, a bad answer, the network; no answer in time shows in the status line.
    void failuresKeepTheTextAndSayWhy_data()
    {
        // Rows come from a shared helper, given the wording a refusal must show.
        ServiceAnswers::addFailureRows(QStringLiteral("the request was refused"));
    }

    void failuresKeepTheTextAndSayWhy()
    {
        QFETCH(ServiceAnswer, answer);
        QFETCH(QString, message);
        QVERIFY(m_services.script("user", "feedback", answer));
        m_page->show();
        text()->setPlainText(QStringLiteral("my feedback"));
        m_page->on_pushButton_feedback_clicked();
        // A late answer is given up: its reason goes to the status line and no box shows, while
        // other failures show the box and keep the status line hidden; waits allow 8 s.
        if (answer.late) {
            QTRY_VERIFY_WITH_TIMEOUT(status()->isVisible(), 8000);
            QCOMPARE(status()->text(), message);
            QCOMPARE(this->message(), QString());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(this->message(), "feedback failed\n" + message, 8000);
            QVERIFY(!status()->isVisible());
        }
        QCOMPARE(text()->toPlainText(), QStringLiteral("my feedback"));
        QVERIFY(
            m_page->findChild<QPushButton*>(QStringLiteral("pushButton_feedback"))->isEnabled());
        // A request given up may have reached the service or not, as a busy machine had it
        // written before the time-out or not; any other reached it once.
        if (!answer.late)
            QCOMPARE(m_services.formsTo("user", "feedback").size(), 1);
        // Checked so the next test starts with this request answered at once.
        QVERIFY(m_services.answerAtOnce("user", "feedback"));
    }

    // The page hears its feedback through the request's own outcome alone: the controller's
    // signals of any feedback, and the outcome of a feedback the page did not send, are not
    // the page's.
    void answersNotOfItsFeedbackLeaveThePage_data() { ForeignAnswers::addRows(); }

    // Text is typed but never sent; whichever foreign answer is emitted, the page shows nothing
    // and keeps the text.
    void answersNotOfItsFeedbackLeaveThePage()
    {
        QFETCH(QString, heard);
        m_page->show();
        text()->setPlainText(QStringLiteral("my feedback"));
        ForeignAnswers::emitAnswer(
            heard, control(), RestfulConfig::eFunc_Dov_Feedback,
            [this] {
                emit control()->signal_userFeedbackFailed(QStringLiteral("10003"),
                                                          QStringLiteral("bad token"));
            },
            [this] { emit control()->signal_userFeedbackSuccess(); });
        QVERIFY(!status()->isVisible());
        QCOMPARE(message(), QString());
        QCOMPARE(text()->toPlainText(), QStringLiteral("my feedback"));
    }

    // The page lies inside the settings dialog, away from the dialog's corner: its message
    // box is centred on the page, not placed at the page's offset counted twice.
    void messageBoxIsCentredOnThePage()
    {
        QWidget dialog;
        // A parent window at 300,200 with the page at 150,40 inside it, so a box placed with the
        // page's offset added twice would land visibly off centre.
        dialog.setGeometry(300, 200, 700, 500);
        m_page->setParent(&dialog);
        m_page->setGeometry(150, 40, 550, 440);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Sending the empty box raises the message box without a request.
        m_page->findChild<QPushButton*>(QStringLiteral("pushButton_feedback"))->click();
        DovInfoPopupWidget* box = m_page->messageBox();
        QTRY_VERIFY(box->isVisible());
        const QRect page(m_page->mapToGlobal(QPoint(0, 0)), m_page->size());
        const QPoint offCentre = box->frameGeometry().center() - page.center();
        // Up to two pixels between the box's frame centre and the page's on-screen centre are
        // allowed for rounding.
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box at %1,%2").arg(box->x()).arg(box->y())));
        // Detached before the stack dialog is destroyed, since as parent it would delete the page
        // m_page still owns.
        m_page->setParent(nullptr);
    }

    // Pasting with the cursor at the start still lands at the end, after the blanks around "start"
    // are trimmed; of the 1500 pasted characters only the first 1000 are kept, 999 x and one y,
    // and the cursor ends after them.
    void pasteGoesToTheEndAndIsCut()
    {
        text()->setPlainText(QStringLiteral("  start  "));
        QTextCursor cursor = text()->textCursor();
        cursor.setPosition(0);
        text()->setTextCursor(cursor);
        const QString pasted = QString(999, QLatin1Char('x')) + QStringLiteral("yz")
                               + QString(499, QLatin1Char('w'));
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(text(), QKeySequence::Paste);
        const QString expected = QStringLiteral("start") + QString(999, QLatin1Char('x'))
                                 + QStringLiteral("y");
        QCOMPARE(text()->toPlainText(), expected);
        QCOMPARE(text()->textCursor().position(), expected.size());
    }
};

QTEST_MAIN(tst_DovFeedBack)
#include "tst_DovFeedBack.moc"
