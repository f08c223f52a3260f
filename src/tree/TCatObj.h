#pragma once

#include <QMetaType>
#include <QString>

// The tag of a tree node or a credential row. On a tree node `id` is the
// folder or key-file id; on a credential row `id` is the plain password and
// `id_2` the credential id.
class TCatObj {
public:
    void setId(const QString& value) { id = value; }
    QString getId() const { return id; }
    void setId2(const QString& value) { id_2 = value; }
    QString getId2() const { return id_2; }

private:
    QString id;
    QString id_2;
};

Q_DECLARE_METATYPE(TCatObj)
