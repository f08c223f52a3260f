#pragma once

#include "ui/Form.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QSortFilterProxyModel;
class QTreeView;
namespace core {
class PasswordHealth;
}  // namespace core
namespace ui {
class FlatButton;
class PercentBar;
}  // namespace ui

namespace credentials {

class PasswordHealthModel;
class PasswordHealthWorker;

// "Password health": every credential of the account that has a problem
// (empty, weak, reused, the account's own password, a duplicate entry, an
// address without https), one row each, with a summary line. Built on a
// worker each time it is shown; what it holds is wiped when it hides.
class PasswordHealthWindow : public ui::Form {
    Q_OBJECT
public:
    explicit PasswordHealthWindow(QWidget* parent = nullptr);
    ~PasswordHealthWindow() override;

    // Where each key file lies in the tree, by id; asked at each build and
    // change.
    void setKeyFilePaths(std::function<QHash<QString, QString>()> paths) { keyFilePaths_ = std::move(paths); }

    // Shows the window over `owner` and builds the report anew.
    void showReport(const QWidget* owner);
    bool building() const;

    // Credentials added, changed or deleted through the program: their rows
    // follow the store.
    void credentialsChanged(const QStringList& dataIds);
    void keyFilesRemoved(const QStringList& keyIds);

    // Stops a running build, hides the window and wipes what it holds.
    void endSession();

signals:
    // Double click or Enter on a row: its key file opened, the row selected.
    void openRequested(const QString& keyId, const QString& dataId);
    // "Edit entry" on a row.
    void editRequested(const QString& keyId, const QString& dataId);

protected:
    void onHidden() override;

private:
    void buildList();
    void buildBottomBar();
    void startBuild();
    void stopBuild();
    void takeBuiltReport(int build);
    void applyChanges(const QStringList& dataIds);
    void showRows();
    void showBuilding(bool building);
    void requestForSelected(void (PasswordHealthWindow::*request)(const QString&, const QString&));
    void exportReport();

    std::function<QHash<QString, QString>()> keyFilePaths_;
    QLabel* summary_ = nullptr;
    ui::PercentBar* progress_ = nullptr;
    QTreeView* list_ = nullptr;
    PasswordHealthModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    ui::FlatButton* editButton_ = nullptr;
    ui::FlatButton* exportButton_ = nullptr;

    std::unique_ptr<PasswordHealthWorker> worker_;
    std::unique_ptr<core::PasswordHealth> health_;
    QString userName_;
    // Changes heard of while a build runs, applied to its result.
    QStringList pendingChanges_;
    int build_ = 0;
};

}  // namespace credentials
