// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {
QHash<QString, QAccessible::Role>& WindowClasses()
{
    static QHash<QString, QAccessible::Role> roles;
    return roles;
}

// Qt asks with the object's own class name first, then with its base classes' names, so a subclass
// of an announced class can match too; null passes the question on.
QAccessibleInterface* WindowFactory(const QString& className, QObject* object)
{
    const auto role = WindowClasses().constFind(className);
    if (object && object->isWidgetType() && role != WindowClasses().cend())
        return new QAccessibleWidget(static_cast<QWidget*>(object), *role);
    return nullptr;
}

void Announce(const QString& className, QAccessible::Role role)
{
    // The initialiser runs on the first call only, so the factory is installed once however many
    // classes are announced.
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Announcing a name again replaces its role.
    WindowClasses().insert(className, role);
}
}  // namespace

void AnnounceAsDialog(const QString& className)
{
    Announce(className, QAccessible::Dialog);
}

void AnnounceAsWindow(const QString& className)
{
    Announce(className, QAccessible::Window);
}

void AnnounceAsNotification(const QString& className)
{
    Announce(className, QAccessible::Notification);
}
