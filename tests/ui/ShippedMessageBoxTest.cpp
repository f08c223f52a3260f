#include "support/core/TestRegistry.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// The message boxes as a build without test hooks (the program ./run
// builds) compiles them.
class ShippedMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Anyone who can set a variable in the program's environment could
    // otherwise have every deletion confirmed unseen.
    void theAnsweringVariableAnswersNothing() {
        qputenv("KEYFOLD_ANSWER_BOXES", "1");
        QString seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &poll, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible()) continue;
                seen = box->text();
                box->button(QMessageBox::No)->click();
                poll.stop();
            }
        });
        poll.start(10);
        const ui::Answer answer = ui::showMessage(QStringLiteral("Delete folder tree"), QStringLiteral("Are you sure ?"),
                                                  ui::Icon::Question, ui::Buttons::YesNo);
        QCOMPARE(seen, QStringLiteral("Are you sure ?"));
        QCOMPARE(answer, ui::Answer::No);
    }
};

KEYFOLD_TEST_MAIN(ShippedMessageBoxTest)
#include "ShippedMessageBoxTest.moc"
