/*
 * Answers Win32 registry calls from a RegistryStore file. A handle is either HKEY_CLASSES_ROOT,
 * which stands for the empty path, or a pointer to an OpenKey that stays in LiveKeys until
 * RegCloseKey. Handles carry a path and access rights but no data, so each open, create, query or
 * set call loads the file anew, and changes are saved before the call returns. The result of Load
 * is not checked: a missing or damaged file acts as an empty registry.
 */
#include "platform/win32/Registry.h"

#include "platform/kernel/RegistryStore.h"

#include <cstring>
#include <new>
#include <set>
#include <string>

using pn::kernel::RegistryStore;

namespace {

// The path is normalized and counted from the root. The access mask is the one asked for at
// opening, and later calls test it.
struct OpenKey {
    std::string path;
    REGSAM access;
};

// Live handles, so that a stale or foreign HKEY is answered with ERROR_INVALID_HANDLE.
std::set<OpenKey*>& LiveKeys()
{
    // Built on first use, so it is ready even for a call made during the start-up of another
    // file's static objects.
    static std::set<OpenKey*> keys;
    return keys;
}

// The key a handle stands for; false for a handle that is not one.
bool Resolve(HKEY key, std::string& path, REGSAM& access)
{
    if (key == HKEY_CLASSES_ROOT) {
        path.clear();
        access = KEY_ALL_ACCESS;
        return true;
    }
    // The pointer is looked up by its value alone before anything is read through it, since a
    // closed handle points to freed memory.
    OpenKey* open = reinterpret_cast<OpenKey*>(key);
    if (LiveKeys().count(open) == 0)
        return false;
    path = open->path;
    access = open->access;
    return true;
}

LONG MakeHandle(const std::string& path, REGSAM access, PHKEY result)
{
    OpenKey* open = new (std::nothrow) OpenKey{path, access};
    if (open == nullptr)
        return ERROR_ACCESS_DENIED;
    // Without this entry Resolve and RegCloseKey would refuse the new handle.
    LiveKeys().insert(open);
    *result = reinterpret_cast<HKEY>(open);
    return ERROR_SUCCESS;
}

} // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string parent;
    REGSAM parentAccess = 0;
    if (!Resolve(key, parent, parentAccess))
        return ERROR_INVALID_HANDLE;
    // A null or empty subkey gives the parent's own path, so the caller gets a second handle to
    // the same key, which needs its own close.
    std::string path = RegistryStore::JoinPath(parent, subKey != nullptr ? subKey : "");
    RegistryStore store;
    store.Load(RegistryStore::StoreFileHostPath());
    if (!store.HasKey(path))
        return ERROR_FILE_NOT_FOUND;
    return MakeHandle(path, desired, result);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM desired, const SECURITY_ATTRIBUTES*,
                     PHKEY result, LPDWORD disposition)
{
    if (result == nullptr || subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string parent;
    REGSAM parentAccess = 0;
    if (!Resolve(key, parent, parentAccess))
        return ERROR_INVALID_HANDLE;
    std::string path = RegistryStore::JoinPath(parent, subKey);
    std::string storeFile = RegistryStore::StoreFileHostPath();
    RegistryStore store;
    store.Load(storeFile);
    bool created = false;
    if (!store.HasKey(path)) {
        // The parent's rights matter just when a key has to be made; an existing key opens without
        // this one.
        if ((parentAccess & KEY_CREATE_SUB_KEY) == 0)
            return ERROR_ACCESS_DENIED;
        store.CreateKey(path);
        // Saved before a handle is made, so that on a failed write the caller gets the error and a
        // null result.
        if (!store.Save(storeFile))
            return ERROR_REGISTRY_IO_FAILED;
        created = true;
    }
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return MakeHandle(path, desired, result);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    std::string path;
    REGSAM access = 0;
    if (!Resolve(key, path, access))
        return ERROR_INVALID_HANDLE;
    if ((access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    // Null data is a question about the size, but a buffer without its size cannot be filled
    // within bounds.
    if (data != nullptr && dataSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    RegistryStore store;
    store.Load(RegistryStore::StoreFileHostPath());
    const RegistryStore::Value* value = store.FindValue(path, valueName != nullptr ? valueName : "");
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // Set before the size is checked, so a caller whose buffer is too small still learns the type.
    if (type != nullptr)
        *type = value->type;
    DWORD size = static_cast<DWORD>(value->data.size());
    if (data == nullptr) {
        if (dataSize != nullptr)
            *dataSize = size;
        return ERROR_SUCCESS;
    }
    // A 6-byte value and a 4-byte buffer give ERROR_MORE_DATA with *dataSize set to 6 and the
    // buffer untouched, so the caller can retry with enough room.
    if (*dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    std::string path;
    REGSAM access = 0;
    if (!Resolve(key, path, access))
        return ERROR_INVALID_HANDLE;
    if ((access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? dataSize : 0);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Strings are kept up to their first NUL, with exactly one added: "ab" of size 2 and
        // "ab\0cd" of size 5 are both stored as three bytes. Other types keep their bytes as
        // given.
        size_t nul = bytes.find('\0');
        if (nul != std::string::npos)
            bytes.resize(nul);
        bytes += '\0';
    }
    std::string storeFile = RegistryStore::StoreFileHostPath();
    RegistryStore store;
    store.Load(storeFile);
    // A key made through this handle can be missing when the store was damaged in between.
    if (!store.HasKey(path))
        store.CreateKey(path);
    store.SetValue(path, valueName != nullptr ? valueName : "", type, bytes);
    return store.Save(storeFile) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

LONG RegCloseKey(HKEY key)
{
    // The root was never allocated or listed, so closing it changes nothing and it stays usable.
    if (key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    OpenKey* open = reinterpret_cast<OpenKey*>(key);
    // Leaving the set comes before the delete, so closing the same handle again finds no entry and
    // does not free it twice.
    if (LiveKeys().erase(open) == 0)
        return ERROR_INVALID_HANDLE;
    delete open;
    return ERROR_SUCCESS;
}
