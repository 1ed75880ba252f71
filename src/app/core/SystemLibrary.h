#pragma once
#include <QString>

// A library of the system that only some runs use (the server's client, the
// FTP client), loaded when first needed instead of at every start, with its
// own dependencies (TLS, Kerberos, LDAP). It is found by its fixed name on
// the system's library path only, never in a folder a setting or the working
// folder gives, and stays loaded to the end of the run.
class SystemLibrary {
public:
    // The functions of Api, resolved once per run by fill; null with the
    // reason in *error (the library or one of its functions missing) every
    // time after a failure.
    //   soname   "libpq.so.5"
    //   package  the Debian package that brings it, named in the message
    template <class Api>
    static const Api* load(const char* soname, const char* package, bool (*fill)(SystemLibrary&, Api&), QString* error)
    {
        struct Loaded {
            Api api{};
            bool ok = false;
            QString error;
        };
        static const Loaded once = [&] {
            Loaded l;
            SystemLibrary lib(soname, package);
            l.ok = lib.open() && fill(lib, l.api);
            l.error = lib.error_;
            return l;
        }();
        if (!once.ok && error)
            *error = once.error;
        return once.ok ? &once.api : nullptr;
    }

    // One function of the library by its name; false when it has none.
    template <class F>
    bool resolve(F*& function, const char* name)
    {
        function = reinterpret_cast<F*>(symbol(name));
        return function != nullptr;
    }

private:
    SystemLibrary(const char* soname, const char* package) : soname_(soname), package_(package) {}
    bool open();
    void* symbol(const char* name);

    const char* soname_;
    const char* package_;
    void* handle_ = nullptr;
    QString error_;
};
