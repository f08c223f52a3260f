#pragma once

#include <QString>

class QTreeWidgetItem;

// One row of the credential list. The row is the working copy of a
// credential: every command rebuilds the credential from it, never from the
// Password column, which may show a mask.
namespace credentials {

enum Column { UserColumn = 0, PasswordColumn = 1, UrlColumn = 2, DescriptionColumn = 3, KeyFileColumn = 4 };
inline constexpr int ColumnCount = 4;
// Search results carry one more column: the key file's place in the tree.
inline constexpr int ResultColumnCount = 5;

// Written when a row is created while passwords are hidden.
inline const QString newRowMask = QStringLiteral("*******");
// Written when hiding is switched on over existing rows, and by a password edit.
inline const QString hiddenMask = QStringLiteral("******");

struct RowFields {
    QString user, password, url, description;
    QString dataId;
    bool favourite = false;
};

// Builds a row; the Password column shows `newRowMask` while `hidePasswords`.
QTreeWidgetItem* makeRow(const RowFields& fields, bool hidePasswords);

QString rowUser(const QTreeWidgetItem* row);
// The row's tag: `id` is the plain password, `id_2` the credential id.
QString rowPassword(const QTreeWidgetItem* row);
QString rowDataId(const QTreeWidgetItem* row);
QString rowUrl(const QTreeWidgetItem* row);
// The whole description, line breaks included; the column shows it on one line.
QString rowDescription(const QTreeWidgetItem* row);
RowFields rowFields(const QTreeWidgetItem* row);

void setRowUser(QTreeWidgetItem* row, const QString& user);
// Sets the tag's `id` and shows `shown` in the Password column.
void setRowPassword(QTreeWidgetItem* row, const QString& password, const QString& shown);
void setRowPasswordShown(QTreeWidgetItem* row, const QString& shown);
void setRowUrl(QTreeWidgetItem* row, const QString& url);
void setRowDescription(QTreeWidgetItem* row, const QString& description);

// Index into the 16x16 image list: the grey star (30) or the orange one (31).
int rowImage(const QTreeWidgetItem* row);

// The key file a search result belongs to, and its path shown in the row.
void setRowKeyFile(QTreeWidgetItem* row, const QString& keyId, const QString& path);
QString rowKeyId(const QTreeWidgetItem* row);
void setRowImage(QTreeWidgetItem* row, int imageIndex);

}  // namespace credentials
