/*
 * Keeps one dlopen handle and remembers the last function found in it. resolve goes through load
 * and then symbol, turning their failures into RuntimeLibraryError.
 */
#include "controls/png/runtime_library.h"

#include <dlfcn.h>

RuntimeLibrary::~RuntimeLibrary()
{
    if (handle_)
        dlclose(handle_);
}

bool RuntimeLibrary::load(const QString &name)
{
    if (handle_ && name.compare(name_, Qt::CaseInsensitive) == 0)
        return true;
    void *handle = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    if (handle_)
        dlclose(handle_);
    handle_ = handle;
    name_ = name;
    // The remembered address belongs to the library just replaced; if it stayed, resolve could
    // return it for a function of the same name in the new one.
    functionName_.clear();
    function_ = nullptr;
    return true;
}

void *RuntimeLibrary::symbol(const QString &function) const
{
    if (!handle_ || function.isEmpty() || function.startsWith(QLatin1Char('#')))
        return nullptr;
    return dlsym(handle_, function.toLatin1().constData());
}

void *RuntimeLibrary::resolve(const QString &library, const QString &functionName)
{
    const QString source = QStringLiteral("cCallFunc2.CallFunc");
    if (!load(library))
        throw RuntimeLibraryError(ErrLoadFailed, source, QStringLiteral("DLL failed load"));
    // Comparing the function name is enough, because load clears function_ whenever it switches
    // libraries.
    if (function_ && functionName == functionName_)
        return function_;
    void *address = symbol(functionName);
    if (!address)
        throw RuntimeLibraryError(ErrFunctionNotFound, source, QStringLiteral("Function not found"));
    function_ = address;
    functionName_ = functionName;
    return address;
}
