// The save file against SIGKILL: the real game is started again and again and killed at a
// random moment around the save it makes when it stops. The kill moments follow the save: each
// kill is classed as before the save (nothing changed), during it (its temporary file is left)
// or after it (the save file was replaced), and the centre of the window moves towards the
// save until kills land on both sides of it. After every kill the save file must
// hold exactly what a complete save writes (never torn, never lost, never kept aside as
// damaged), and the temporary file of an interrupted save must be gone after the next start.
//
// Usage: brickworks_kill_test BRICKWORKS CONTENT_DIR WORK_DIR [KILLS]

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Run {
    std::string binary, content, saveDir;

    /// Starts the game for a short headless run that loads the saved level and saves at the end.
    pid_t Start() const {
        pid_t pid = ::fork();
        if (pid == 0) {
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            const char* argv[] = {binary.c_str(),  "--headless", "--frames",      "40",   "--content-dir",
                                  content.c_str(), "--save-dir", saveDir.c_str(), nullptr};
            ::execv(binary.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        return pid;
    }

    /// Runs to the end; the exit status.
    int Complete() const {
        int status = 0;
        ::waitpid(Start(), &status, 0);
        return status;
    }
};

std::vector<std::string> Leftovers(const fs::path& folder, const std::string& infix) {
    std::vector<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.find(infix) != std::string::npos) out.push_back(name);
    }
    return out;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "kill test FAILED: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BRICKWORKS CONTENT_DIR WORK_DIR [KILLS]\n", argv[0]);
        return 2;
    }
    const int kills = argc > 4 ? std::atoi(argv[4]) : 1000;
    const fs::path work = argv[3];
    fs::remove_all(work);
    fs::create_directories(work);
    const Run run{argv[1], argv[2], work.string()};
    const fs::path save = work / "savegame.json";

    // A level other than the default, so a save that fell back to the defaults shows.
    std::ofstream(save) << R"({"SaveData100": {"level": 7}})";
    if (run.Complete() != 0) return Fail("an uninterrupted run failed");
    const std::string expected = ReadBytes(save);
    if (expected.find("\"level\": 7") == std::string::npos) return Fail("the first run saved " + expected);

    // Start in the middle of a whole run; kills land within a few ms of the estimated save.
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        if (run.Complete() != 0) return Fail("an uninterrupted run failed");
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    double saveAt = 0.5 * times[2];
    constexpr double spread = 0.003, follow = 0.0002;  // seconds
    std::mt19937 random(17);
    std::uniform_real_distribution<double> offset(-spread, spread);

    int before = 0, during = 0, after = 0, torn = 0, lost = 0, keptAside = 0;
    std::size_t mostTemporaries = 0;
    for (int k = 0; k < kills; ++k) {
        struct stat old {};
        ::stat(save.c_str(), &old);
        pid_t pid = run.Start();
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, saveAt + offset(random))));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        struct stat now {};
        if (::stat(save.c_str(), &now) != 0)
            ++lost;
        else if (ReadBytes(save) != expected)
            ++torn;
        if (!Leftovers(work, ".broken-").empty()) ++keptAside;
        std::size_t temporaries = Leftovers(work, ".tmp-").size();
        mostTemporaries = std::max(mostTemporaries, temporaries);
        if (temporaries > 0) {
            ++during;
        } else if (now.st_ino != old.st_ino) {
            ++after;
            saveAt -= follow;
        } else {
            ++before;
            saveAt += follow;
        }
        if (lost + torn + keptAside > 0) break;
    }
    std::printf(
        "%d kills around a save made %.1f ms after start: %d before it, %d during it (its temporary "
        "file left), %d after it; %d torn, %d lost, %d kept aside; at most %zu temporary files at once\n",
        before + during + after, saveAt * 1000, before, during, after, torn, lost, keptAside,
        mostTemporaries);
    if (lost + torn + keptAside > 0) return Fail("the save file did not survive a kill");
    // Each start removes what an interrupted save left, so they never pile up.
    if (mostTemporaries > 1) return Fail("temporary files of interrupted saves piled up");
    if (run.Complete() != 0 || !Leftovers(work, ".tmp-").empty() || ReadBytes(save) != expected)
        return Fail("a clean run after the kills did not leave just the save file");
    if (during == 0 || before == 0 || after == 0)
        return Fail("the kills did not land on every side of the save");
    fs::remove_all(work);
    return 0;
}
