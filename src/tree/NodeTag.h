#pragma once

#include <QMetaType>
#include <QString>

// What a tree node carries besides its label and picture: the id of the
// folder or key-file row it stands for.
class NodeTag {
public:
    void setId(const QString& value) { id_ = value; }
    QString id() const { return id_; }

private:
    QString id_;
};

Q_DECLARE_METATYPE(NodeTag)
