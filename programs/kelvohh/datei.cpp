#include "datei.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvohh
{
namespace
{

// The temporary file being written, for the signal handler; empty when there is none.
char offene_tmpdatei[PATH_MAX + 64];
volatile std::sig_atomic_t tmpdatei_offen = 0;

extern "C" void beim_abbruch(int signal)
{
    if (tmpdatei_offen)
        unlink(offene_tmpdatei);
    _exit(128 + signal);
}

std::string ordner_von(const std::string& pfad)
{
    const std::size_t schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos)
        return ".";
    if (schnitt == 0)
        return "/";
    return pfad.substr(0, schnitt);
}

std::string name_von(const std::string& pfad)
{
    const std::size_t schnitt = pfad.rfind('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

std::string fehlertext(int nummer)
{
    return std::strerror(nummer);
}

bool ganz_schreiben(int fd, const char* daten, std::size_t laenge)
{
    while (laenge > 0) {
        const ssize_t n = write(fd, daten, laenge);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        daten += n;
        laenge -= std::size_t(n);
    }
    return true;
}

} // namespace

void Abbruch_aufraeumen_einrichten()
{
    struct sigaction aktion = {};
    aktion.sa_handler = beim_abbruch;
    sigemptyset(&aktion.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaction(signal, &aktion, nullptr);
}

void Ziel_pruefen(const std::string& ziel)
{
    const std::string ordner = ordner_von(ziel);
    struct stat st;
    if (stat(ordner.c_str(), &st) != 0)
        throw Schreibfehler("Zielordner nicht vorhanden: " + ordner + " (" + fehlertext(errno) +
                            ")");
    if (!S_ISDIR(st.st_mode))
        throw Schreibfehler("Zielordner ist kein Ordner: " + ordner);
    if (access(ordner.c_str(), W_OK | X_OK) != 0)
        throw Schreibfehler("Kann nicht in den Zielordner schreiben: " + ordner + " (" +
                            fehlertext(errno) + ")");
    if (stat(ziel.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Schreibfehler("Zieldatei ist ein Ordner: " + ziel);
}

void Datei_sicher_schreiben(const std::string& ziel, const std::string& daten)
{
    const std::string ordner = ordner_von(ziel);
    // A hidden name of our own beside the target; the name part is shortened so the whole
    // stays within the file name limit.
    std::string name = name_von(ziel).substr(0, 200);
    std::string vorlage = ordner + "/." + name + ".kelvohh-XXXXXX";
    if (vorlage.size() >= sizeof offene_tmpdatei)
        throw Schreibfehler("Pfad der Zieldatei zu lang: " + ziel);
    std::memcpy(offene_tmpdatei, vorlage.c_str(), vorlage.size() + 1);

    // Block the cleanup signals while the name is being created and registered.
    sigset_t abbruch, vorher;
    sigemptyset(&abbruch);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&abbruch, signal);
    sigprocmask(SIG_BLOCK, &abbruch, &vorher);
    const int fd = mkstemp(offene_tmpdatei);
    const int mkstemp_fehler = errno;
    if (fd >= 0)
        tmpdatei_offen = 1;
    sigprocmask(SIG_SETMASK, &vorher, nullptr);
    if (fd < 0)
        throw Schreibfehler("Kann im Zielordner keine Datei anlegen: " + ordner + " (" +
                            fehlertext(mkstemp_fehler) + ")");
    const std::string tmp = offene_tmpdatei;
    auto verwerfen = [&](const std::string& text, int nummer) {
        close(fd);
        tmpdatei_offen = 0;
        unlink(tmp.c_str());
        throw Schreibfehler(text + ": " + ziel + " (" + fehlertext(nummer) + ")");
    };

    // mkstemp makes the file private; the result gets the rights an existing target had, or
    // those of a new file.
    struct stat st;
    mode_t rechte;
    if (stat(ziel.c_str(), &st) == 0) {
        rechte = st.st_mode & 07777;
    } else {
        const mode_t maske = umask(0);
        umask(maske);
        rechte = 0666 & ~maske;
    }
    if (fchmod(fd, rechte) != 0)
        verwerfen("Kann die Rechte der Zieldatei nicht setzen", errno);
    if (!ganz_schreiben(fd, daten.data(), daten.size()))
        verwerfen("Kann die Zieldatei nicht schreiben", errno);
    if (fsync(fd) != 0)
        verwerfen("Kann die Zieldatei nicht schreiben", errno);
    if (close(fd) != 0) {
        const int nummer = errno;
        tmpdatei_offen = 0;
        unlink(tmp.c_str());
        throw Schreibfehler("Kann die Zieldatei nicht schreiben: " + ziel + " (" +
                            fehlertext(nummer) + ")");
    }

    // Test hook: stop here, the temporary file complete and the target not yet replaced, so a
    // test can kill the program at the worst moment.
    if (std::getenv("KELVOHH_HALT_VOR_UMBENENNEN"))
        raise(SIGSTOP);

    if (rename(tmp.c_str(), ziel.c_str()) != 0) {
        const int nummer = errno;
        tmpdatei_offen = 0;
        unlink(tmp.c_str());
        throw Schreibfehler("Kann die Zieldatei nicht anlegen: " + ziel + " (" +
                            fehlertext(nummer) + ")");
    }
    tmpdatei_offen = 0;
}

} // namespace kelvohh
