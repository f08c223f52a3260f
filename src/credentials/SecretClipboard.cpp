#include "credentials/SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace credentials {
namespace {

#ifdef Q_OS_WIN
QString windowsFormat(const char* name) {
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
}

QByteArray dwordZero() {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(0, bytes.data());
    return bytes;
}
#endif

}  // namespace

QMimeData* secretMimeData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
#ifdef Q_OS_WIN
    data->setData(windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), QByteArray(1, '\0'));
    data->setData(windowsFormat("CanIncludeInClipboardHistory"), dwordZero());
    data->setData(windowsFormat("CanUploadToCloudClipboard"), dwordZero());
#else
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
#endif
    return data;
}

void copySecret(const QString& text) { QGuiApplication::clipboard()->setMimeData(secretMimeData(text)); }

}  // namespace credentials
