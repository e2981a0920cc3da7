#pragma once
// A library loaded at run time by file name, and typed pointers to its exports.
// Failures carry the numbers and texts the callers have always reported.

#include <QString>
#include <cstdint>
#include <stdexcept>

class RuntimeLibraryError : public std::runtime_error {
public:
    RuntimeLibraryError(uint32_t number, QString source, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), source_(std::move(source))
    {
    }
    uint32_t number() const { return number_; }
    const QString &source() const { return source_; }

private:
    uint32_t number_;
    QString source_;
};

class RuntimeLibrary {
public:
    static constexpr uint32_t ErrLoadFailed = 0x80040000u;
    static constexpr uint32_t ErrFunctionNotFound = 0x80040001u;

    RuntimeLibrary() = default;
    RuntimeLibrary(const RuntimeLibrary &) = delete;
    RuntimeLibrary &operator=(const RuntimeLibrary &) = delete;
    ~RuntimeLibrary();

    // Loads the library, or keeps it when the name is the loaded one (letter case
    // ignored). A failed load keeps the previous library loaded. False on failure.
    bool load(const QString &name);
    // The export's address, or null; names starting with "#" (ordinals) are not
    // supported on this platform and are never found.
    void *symbol(const QString &function) const;

    // Loads `library` and resolves `function` as CallFunc did, throwing
    // "DLL failed load" or "Function not found". The last library and function are
    // remembered, so repeated calls do no loading and no lookup.
    template <typename Fn>
    Fn function(const QString &library, const QString &functionName)
    {
        return reinterpret_cast<Fn>(resolve(library, functionName));
    }

    bool isLoaded() const { return handle_ != nullptr; }
    const QString &libraryName() const { return name_; }

private:
    void *resolve(const QString &library, const QString &functionName);

    void *handle_ = nullptr;
    QString name_;
    QString functionName_;
    void *function_ = nullptr;
};
