// The real open-files dialog, offscreen: it shows documents whatever the
// letter case of their extension, and gives back the folder and the names.
#include "platform/linux/qt_dialogs.h"

#include "tests/support/test_environment.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zentrope;

namespace {

// What a user could pick in the dialog's folder view: the enabled, shown names.
QStringList pickableNames(QFileDialog& dialog, const QString& folder)
{
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {};
    auto folderIndex = model->index(folder);
    while (model->canFetchMore(folderIndex))
        model->fetchMore(folderIndex);
    QStringList names;
    for (int row = 0; row < model->rowCount(folderIndex); ++row) {
        auto index = model->index(row, 0, folderIndex);
        if (model->flags(index) & Qt::ItemIsEnabled)
            names << index.data().toString();
    }
    names.sort();
    return names;
}

} // namespace

TEST(OpenFilesDialog, ShowsEveryLetterCaseOfTheExtensionAndReturnsFolderAndNames)
{
    auto folder = test_support::makeTemporaryFolder("dialog");
    for (const char* name : {"a.pub", "B.PUB", "c.Pub", "notes.txt"})
        test_support::writeFile(folder + "/" + name, "x");

    QtDialogs dialogs(nullptr);
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(folder));
        // The model lists the folder in the background; wait for it.
        for (int tries = 0; tries < 200 && pickableNames(*dialog, QString::fromStdString(folder)).size() < 3; ++tries)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        shown = pickableNames(*dialog, QString::fromStdString(folder));
        // Typed into the name box, as a user may do.
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!nameBox) {
            ADD_FAILURE() << "the dialog has no name box";
            dialog->close();
            return;
        }
        nameBox->setText("\"a.pub\" \"B.PUB\"");
        QMetaObject::invokeMethod(dialog, "accept");
        // A dialog that refused the choice must not leave the test waiting.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog did not take the chosen files";
            dialog->close();
        }
    });
    auto chosen = dialogs.chooseFiles("Add File(s) - Hold Ctrl to select multiple files", "Publisher Files (*.pub)", "*.pub");

    EXPECT_EQ(shown, (QStringList{"B.PUB", "a.pub", "c.Pub"}));
    EXPECT_EQ(chosen.folder, folder);
    auto names = chosen.names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.PUB", "a.pub"}));
}

TEST(OpenFilesDialog, CancelGivesNoNames)
{
    QtDialogs dialogs(nullptr);
    QTimer::singleShot(0, [] {
        if (auto* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    auto chosen = dialogs.chooseFiles("Add File(s) - Hold Ctrl to select multiple files", "Publisher Files (*.pub)", "*.pub");
    EXPECT_TRUE(chosen.names.empty());
}
