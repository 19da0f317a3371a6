// The economy report of a headless run: a CSV row each game minute, plots of the main series and a
// one-page summary, all inside one folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/stats/EconomySampler.h"

namespace lh {

class Session;

// Samples the game each game minute into "economy.csv" and, at the end, draws "cash.svg", "flow.svg"
// and "customers.svg" with PLplot and writes "summary.md" linking them. Earnings and spending are per
// minute by the ledger's kinds; customers served, ran off and timed out are per minute; cash, stations
// open, rating and task index are as they stand at the minute's end. Nothing is written outside the
// folder, and a file name in it that is a symbolic link is refused rather than followed.
class EconomyReport {
  public:
    // Creates `dir` when missing and starts its CSV; null with `error` when the folder can't be written.
    static std::unique_ptr<EconomyReport> Open(const std::filesystem::path& dir, std::string& error);

    // Starts the minutes at the session's present game time.
    void Begin(Session& session);
    // After each frame: a row when another game minute has passed. Allocates only on those frames.
    void AfterStep(Session& session);
    // Writes the unfinished minute's row, the plots and the summary; false with `error` when it can't.
    bool Finish(Session& session, std::string& error);

    const std::vector<EconomyMinute>& Rows() const { return _sampler.Minutes(); }

  private:
    explicit EconomyReport(std::filesystem::path dir) : _dir(std::move(dir)) {}
    void WriteRow(const EconomyMinute& row);
    bool Plot(const std::string& name, const std::string& title, const std::string& axis,
              const std::vector<std::string>& labels, const std::vector<std::vector<double>>& series,
              std::string& error);
    bool WriteSummary(std::string& error);

    std::filesystem::path _dir;
    std::ofstream _csv;
    EconomySampler _sampler;
};

}  // namespace lh
