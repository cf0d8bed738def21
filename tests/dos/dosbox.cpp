/*
 * Runs a DOS program in a DOSBox process and learns what happened from the files it leaves. The
 * run's folder is the only channel: programs and a configuration go into it, the emulator mounts
 * it as C:, and the result files are read back once the process has ended. Floppy images are made
 * before a run and read after it by mtools, started through the same process helper.
 */
#include "dosbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "scratch.h"

namespace dosbox {
namespace {

// Runs a command with the given environment; returns its exit status.
int spawn(const std::vector<std::string>& argv,
          const std::vector<std::string>& environment) {
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> args, env;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment)
      env.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    env.push_back(nullptr);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // The search for argv[0] uses the PATH this process inherited; the PATH in env is what the
    // started command sees.
    execvpe(args[0], args.data(), env.data());
    // Reached only when the exec fails. _exit leaves the parent's copied stdio buffers and exit
    // handlers alone.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Death by a signal gives -1, which no exit status from 0 to 255 can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool on_path(const std::string& command) {
  return spawn({"sh", "-c", "command -v " + command},
               {"PATH=/usr/bin:/bin:/usr/sbin:/sbin"}) == 0;
}

std::string config(const Run& run) {
  // With a floppy the current drive is A:, so the program works there although it is itself
  // started by its full C: path.
  std::string drive = run.floppy.empty() ? "c:" : "a:";
  std::string mount_floppy =
      run.floppy.empty()
          ? ""
          : "imgmount a \"" + run.folder + "/" + run.floppy + "\" -t floppy\n";
  // With the default program, no imitation and keys "246A", RUNNER.COM is handed C:\Y2KPATCH.COM
  // and 246A. The last line, exit, closes DOSBox; without it the emulator would sit at its prompt
  // until the timeout.
  return "[sdl]\noutput=surface\n"
         "[dosbox]\nmemsize=16\nmachine=" +
         run.machine +
         "\n"
         "[cpu]\ncore=normal\ncycles=max\n"
         "[mixer]\nnosound=true\n"
         "[speaker]\npcspeaker=false\n"
         "[autoexec]\n"
         "mount c \"" +
         run.folder + "\"\n" + mount_floppy + drive +
         "\n"
         "C:\\RUNNER.COM " +
         run.imitation + " C:\\" + run.program + " " + run.keys +
         " > C:\\OUT.TXT\n"
         "exit\n";
}

}  // namespace

bool available() {
  return on_path("dosbox") && on_path("mformat");
}

Outcome run(const Run& run) {
  scratch::write_file(run.folder + "/Y2KPATCH.COM",
                      scratch::read_file(Y2KPATCH_COM));
  scratch::write_file(run.folder + "/Y2KUNDO.COM",
                      scratch::read_file(Y2KUNDO_COM));
  scratch::write_file(run.folder + "/RUNNER.COM",
                      scratch::read_file(RUNNER_COM));
  scratch::write_file(run.folder + "/dosbox.conf", config(run));

  std::vector<std::string> argv = {"timeout", "60", "dosbox", "-conf",
                                   run.folder + "/dosbox.conf"};
  if (run.unprivileged && geteuid() == 0) {
    // As root DOSBox could write to any host file; nobody cannot.
    chmod(run.folder.c_str(), 0777);
    // Inserted at the front, so that timeout and DOSBox both run without root's rights. The folder
    // was opened to everyone above because that user must create the result files in it.
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534",
                               "--clear-groups"});
  }
  // The dummy drivers do without a display or sound card. The status is dropped: the files below
  // decide the outcome.
  spawn(argv,
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + run.folder,
         "PATH=/usr/bin:/bin:/usr/sbin:/sbin:/usr/games"});

  Outcome outcome;
  outcome.screen = scratch::read_file(run.folder + "/SCREEN.BIN");
  outcome.standard_output = scratch::read_file(run.folder + "/OUT.TXT");
  std::string cursor = scratch::read_file(run.folder + "/CURSOR.BIN");
  std::string status = scratch::read_file(run.folder + "/STATUS.BIN");
  // Any other size leaves the cursor at -1, -1.
  if (cursor.size() == 2) {
    outcome.cursor_column = static_cast<unsigned char>(cursor[0]);
    outcome.cursor_row = static_cast<unsigned char>(cursor[1]);
  }
  // A normal end (how = 0) gives the exit status; anything else, -1.
  if (status.size() == 2 && status[1] == 0)
    outcome.exit_status = static_cast<unsigned char>(status[0]);
  return outcome;
}

void make_floppy(const std::string& image, const std::string& name,
                 const std::string& bytes, const std::string& attributes) {
  std::string file = image + ".file";
  scratch::write_file(file, bytes);
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "MTOOLS_SKIP_CHECK=1"};
  // The order matters: the image must be formatted before the copy, and the file be there before
  // its attributes change. The first failure skips the rest.
  if (spawn({"mformat", "-i", image, "-C", "-f", "1440", "::"}, env) != 0 ||
      spawn({"mcopy", "-i", image, file, "::" + name}, env) != 0 ||
      spawn({"mattrib", "-i", image, attributes, "::" + name}, env) != 0) {
    throw std::runtime_error("mtools could not make " + image);
  }
  unlink(file.c_str());
}

std::string read_from_floppy(const std::string& image,
                             const std::string& name) {
  std::string file = image + ".out";
  // Removed first, so that a failed copy cannot pass off an earlier extraction as this one.
  unlink(file.c_str());
  spawn({"mcopy", "-n", "-i", image, "::" + name, file},
        {"PATH=/usr/bin:/bin", "MTOOLS_SKIP_CHECK=1"});
  return scratch::read_file(file);
}

}  // namespace dosbox
