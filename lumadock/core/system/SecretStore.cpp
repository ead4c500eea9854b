/*
 * Only places the store in the QObject tree under parent; all behaviour comes from the subclasses.
 */
#include "system/SecretStore.h"

SecretStore::SecretStore(QObject* parent)
    : QObject(parent)
{
}

SecretStore::~SecretStore() = default;
