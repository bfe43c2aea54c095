/*
 * Runs a real pulseaudio process in a temporary folder and points this process's sound clients at
 * it. Construction writes a startup script, spawns the server, polls its socket until a connection
 * succeeds, and only then sets PULSE_SERVER; destruction unsets it, ends the server and removes
 * the folder. pid_ is above zero while there is a child to end and zero once it has been reaped,
 * so stop() can be called repeatedly. PULSE_SERVER belongs to the whole process, so keep one
 * server at a time and create clients after it.
 */
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A PulseAudio server of the test's own: a null sink for each name given, the first one the default,
// so that its monitor is the default source. Clients of this process reach it through PULSE_SERVER.
namespace audio::testing {

class PulseServer {
public:
    explicit PulseServer(std::vector<std::string> sinks = {"orlith_test"})
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char pattern[] = "/tmp/orlith-pulse-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("no folder for the sound server");
        }
        folder_ = pattern;
        socket_ = folder_ / "native";
        {
            // The block closes the script, and so flushes it, before the server is spawned to read
            // it.
            std::ofstream config(folder_ / "server.pa");
            // Modules are numbered from 0 in the order they load: this one is 0 and the first sink
            // is 1, an index a capture test unloads by.
            config << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_.string() << "\n";
            for (auto const& sink : sinks) {
                config << "load-module module-null-sink rate=48000 channels=2 sink_name=" << sink << "\n";
            }
            // Needs at least one name in `sinks`.
            config << "set-default-sink " << sinks.front() << "\n";
            config << "set-default-source " << sinks.front() << ".monitor\n";
        }
        std::string const home = "HOME=" + folder_.string();
        std::string const runtime = "XDG_RUNTIME_DIR=" + folder_.string();
        std::string const config_home = "XDG_CONFIG_HOME=" + folder_.string();
        std::string const file = "--file=" + (folder_ / "server.pa").string();
        // -n leaves out the default startup script, and the idle time of -1 keeps the server up
        // without clients. Not daemonizing makes pid_ the server itself, so that stop() can kill
        // and reap it.
        std::vector<char const*> argv = {"pulseaudio", "--daemonize=no", "-n", file.c_str(), "--exit-idle-time=-1",
                                         "--use-pid-file=no", "--log-target=stderr", "--log-level=error", nullptr};
        // Home, runtime and configuration all point into the folder, keeping the user's own sound
        // settings out. The pointers borrow from the named strings above, which must last until
        // the spawn.
        std::vector<char const*> env = {home.c_str(), runtime.c_str(), config_home.c_str(), "PATH=/usr/bin:/bin",
                                        nullptr};
        if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, const_cast<char* const*>(argv.data()),
                         const_cast<char* const*>(env.data())) != 0) {
            remove_folder();
            throw std::runtime_error("pulseaudio could not be started; scripts/setup installs it");
        }
        // A constructor that throws runs no destructor: the server it started would outlive the
        // test and hold the test's output open, so that whoever reads it waits for ever.
        try {
            wait_until_listening();
        } catch (...) {
            stop();
            remove_folder();
            throw;
        }
        // Set only once the server listens, so a failed construction leaves the variable
        // untouched.
        address_ = "unix:" + socket_.string();
        ::setenv("PULSE_SERVER", address_.c_str(), 1);
    }

    // A copy would kill the same process and remove the same folder a second time.
    PulseServer(PulseServer const&) = delete;
    PulseServer& operator=(PulseServer const&) = delete;

    ~PulseServer()
    {
        ::unsetenv("PULSE_SERVER");
        // The server goes before its folder, which holds the socket it listens on.
        stop();
        remove_folder();
    }

    std::string const& address() const { return address_; }

    // Ends the server, as when the sound system goes away under a client.
    void stop()
    {
        // The guard matters: kill() with a pid of 0 would signal this process's whole group.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = 0;
        }
    }

    // Runs pactl against this server; its exit status.
    int pactl(std::vector<std::string> const& arguments) const
    {
        std::vector<char const*> argv = {"pactl", "--server", address_.c_str()};
        for (auto const& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "pactl", nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) {
            // -1 stands both for a pactl that could not be started and for one ended by a signal;
            // otherwise the result is its exit code.
            return -1;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    void remove_folder()
    {
        // The error_code overload does not throw for file system errors, which matters in the
        // destructor and while another exception is being handled.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void wait_until_listening()
    {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            int const fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a small fixed array and snprintf would cut a longer path, so the
            // folder's name has to stay short.
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_.c_str());
            bool const up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (up) {
                return;
            }
            int status = 0;
            // WNOHANG only looks. If the child has ended, this call reaps it, and pid_ must be
            // cleared so that the stop() that follows does not signal a number the system may have
            // given to another process.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                throw std::runtime_error("pulseaudio ended as it started");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("pulseaudio did not listen within 15 s");
    }

    std::filesystem::path folder_;
    std::filesystem::path socket_;
    std::string address_;
    pid_t pid_ = 0;
};

}  // namespace audio::testing
