// velmora-batch on a folder of twenty 24-megapixel JPEG photographs with two
// processes, beside decoding and re-encoding the same files with the same
// library and the same two processes: the difference is what the
// correction itself costs.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

// Used both as the number of photos written and as the per-iteration count in the
// seconds-per-picture counter.
constexpr int kPictures = 20;
// Sets the stride and the fork count in the decode/encode baseline. It must stay equal to the "-j
// 2" in the batch command, or the two benchmarks stop being comparable.
constexpr int kProcesses = 2;

// The folder name carries the process id, so two benchmark runs at once do not share files. The
// constructor writes the same picture kPictures times, and the destructor removes everything,
// ignoring errors.
struct PhotoFolder {
  fs::path Root = fs::temp_directory_path() / ("velmora-bench-batch-" + std::to_string(::getpid()));
  std::vector<fs::path> Photos;

  PhotoFolder() {
    // Both benchmarks write their results into this "out" subfolder, so it is made up front.
    fs::create_directories(Root / "out");
    TDibImage picture = MakePhotoPicture(kWidth, kHeight);
    for (int i = 0; i < kPictures; ++i) {
      Photos.push_back(Root / ("photo" + std::to_string(i) + ".jpg"));
      WritePictureFile(Photos.back(), picture, 90, TFileProgress{});
    }
    FreeDibImage(picture);
  }
  ~PhotoFolder() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
};

// Built on first use, before either benchmark's loop, so writing the photos is never timed. Forked
// children end with std::_Exit, which skips static destructors, so only the parent deletes the
// folder.
PhotoFolder& Folder() {
  static PhotoFolder folder;
  return folder;
}

// Worker k takes photos k, k+2, k+4 and so on. With 20 photos, worker 0 gets 0, 2, …, 18 and
// worker 1 gets 1, 3, …, 19. Any failure ends the child with status 1.
void DecodeAndEncode(const std::vector<fs::path>& photos, int worker) {
  for (std::size_t i = static_cast<std::size_t>(worker); i < photos.size(); i += kProcesses) {
    TOpenedPicture picture;
    if (!ReadPictureFile(photos[i], TFileProgress{}, picture)) std::_Exit(1);
    // Naming the output by photo index keeps the two workers from ever writing the same file.
    const fs::path out = photos[i].parent_path() / "out" / ("copy" + std::to_string(i) + ".jpg");
    const bool written = WritePictureFile(out, picture.Image, 75, TFileProgress{});
    FreeDibImage(picture.Image);
    if (!written) std::_Exit(1);
  }
}

// Rate with kInvert: pictures times iterations is divided by the elapsed time, then inverted. For
// example, 2 iterations of 20 pictures in 60 s gives 40/60 per second, reported as 1.5 s/picture.
void SetSecondsPerPicture(benchmark::State& state) {
  state.counters["s/picture"] = benchmark::Counter(
      static_cast<double>(kPictures) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each iteration forks kProcesses children and waits for all of them. A child that does not exit
// normally with 0 marks the run as failed.
void BM_DecodeEncodeOnly(benchmark::State& state) {
  const std::vector<fs::path>& photos = Folder().Photos;
  for (auto _ : state) {
    std::vector<pid_t> workers;
    for (int worker = 0; worker < kProcesses; ++worker) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        DecodeAndEncode(photos, worker);
        std::_Exit(0);
      }
      workers.push_back(pid);
    }
    for (pid_t pid : workers) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("worker failed");
    }
  }
  SetSecondsPerPicture(state);
}

// velmora-batch is looked up beside the running benchmark binary through /proc/self/exe. Every
// path is wrapped in single quotes so the shell keeps spaces in it.
void BM_BatchAutoCorrect(benchmark::State& state) {
  const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "velmora-batch";
  std::string command = "'" + tool.string() + "' -q -j 2 --overwrite -d '" +
                        (Folder().Root / "out").string() + "'";
  for (const fs::path& photo : Folder().Photos) command += " '" + photo.string() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("velmora-batch failed");
  SetSecondsPerPicture(state);
}

// Wall time is used because the work runs in child processes, whose CPU time the benchmark's own
// thread timing does not include. Two fixed iterations keep the run short.
BENCHMARK(BM_DecodeEncodeOnly)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_BatchAutoCorrect)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace velmora::bench
