#include "credentials/CredentialRow.h"

#include "ui/Icons.h"

#include <QRegularExpression>
#include <QTreeWidgetItem>

namespace credentials {
namespace {

// The tag and the picture live in data roles of the first column; the whole
// description in a role of its own column.
constexpr int TagIdRole = Qt::UserRole;        // id: the plain password
constexpr int TagId2Role = Qt::UserRole + 1;   // id_2: the credential id
constexpr int ImageRole = Qt::UserRole + 2;
constexpr int DescriptionRole = Qt::UserRole + 3;
constexpr int KeyIdRole = Qt::UserRole + 4;

// Rows share one height, so a description keeps to one line in its column;
// a pilcrow marks each line break.
QString oneLine(const QString& description) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    if (!description.contains(u'\r') && !description.contains(u'\n')) return description;
    return QString(description).replace(lineBreak, QStringLiteral(" \u00B6 "));
}

// The two stars are looked up once: a list of ten thousand rows asks often.
QIcon imageIcon(int index) {
    static const QIcon grey = ui::img16Icon(ui::img::StarGrey);
    static const QIcon orange = ui::img16Icon(ui::img::StarOrange);
    if (index == ui::img::StarGrey) return grey;
    if (index == ui::img::StarOrange) return orange;
    return ui::img16Icon(index);
}

}  // namespace

QTreeWidgetItem* makeRow(const RowFields& fields, bool hidePasswords) {
    auto* row = new QTreeWidgetItem;
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setRowUser(row, fields.user);
    setRowPassword(row, fields.password, hidePasswords ? newRowMask : fields.password);
    row->setData(UserColumn, TagId2Role, fields.dataId);
    setRowUrl(row, fields.url);
    setRowDescription(row, fields.description);
    setRowImage(row, fields.favourite ? ui::img::StarOrange : ui::img::StarGrey);
    return row;
}

QString rowUser(const QTreeWidgetItem* row) { return row->text(UserColumn); }
QString rowPassword(const QTreeWidgetItem* row) { return row->data(UserColumn, TagIdRole).toString(); }
QString rowDataId(const QTreeWidgetItem* row) { return row->data(UserColumn, TagId2Role).toString(); }
QString rowUrl(const QTreeWidgetItem* row) { return row->text(UrlColumn); }
QString rowDescription(const QTreeWidgetItem* row) {
    return row->data(DescriptionColumn, DescriptionRole).toString();
}

RowFields rowFields(const QTreeWidgetItem* row) {
    return {rowUser(row), rowPassword(row), rowUrl(row), rowDescription(row), rowDataId(row),
            rowImage(row) == ui::img::StarOrange};
}

void setRowUser(QTreeWidgetItem* row, const QString& user) { row->setText(UserColumn, user); }

void setRowPassword(QTreeWidgetItem* row, const QString& password, const QString& shown) {
    row->setData(UserColumn, TagIdRole, password);
    setRowPasswordShown(row, shown);
}

void setRowPasswordShown(QTreeWidgetItem* row, const QString& shown) { row->setText(PasswordColumn, shown); }

void setRowUrl(QTreeWidgetItem* row, const QString& url) { row->setText(UrlColumn, url); }

void setRowDescription(QTreeWidgetItem* row, const QString& description) {
    row->setData(DescriptionColumn, DescriptionRole, description);
    row->setText(DescriptionColumn, oneLine(description));
}

int rowImage(const QTreeWidgetItem* row) { return row->data(UserColumn, ImageRole).toInt(); }

void setRowImage(QTreeWidgetItem* row, int imageIndex) {
    row->setData(UserColumn, ImageRole, imageIndex);
    row->setIcon(UserColumn, imageIcon(imageIndex));
}

void setRowKeyFile(QTreeWidgetItem* row, const QString& keyId, const QString& path) {
    row->setData(UserColumn, KeyIdRole, keyId);
    row->setText(KeyFileColumn, path);
}

QString rowKeyId(const QTreeWidgetItem* row) { return row->data(UserColumn, KeyIdRole).toString(); }

}  // namespace credentials
