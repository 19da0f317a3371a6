// The economy report: sampling the ledger, the customers, the reviews and the task chain; the CSV, the
// PLplot drawings and the summary.
#include "frontend/headless/EconomyReport.h"

#include <fmt/format.h>
#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/World.h"
#include "platform/scene/Session.h"

namespace lh {

namespace {

constexpr const char* kCsvName = "economy.csv";
constexpr const char* kSummaryName = "summary.md";

std::int64_t Sum(const std::array<std::int64_t, kCashKindCount>& values) {
    std::int64_t total = 0;
    for (std::int64_t v : values) total += v;
    return total;
}

// A file of the report, refused when the name in the folder is a symbolic link (it could lead out).
bool CheckTarget(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
        error = "report file " + file.string() + " is a symbolic link; not following it";
        return false;
    }
    return true;
}

// PLplot reports its failures through this; the report turns them into an error instead of an exit.
std::string plotError;
void OnPlotAbort(PLCHAR_VECTOR message) {
    plotError = message != nullptr ? message : "unknown plotting error";
}

}  // namespace

std::unique_ptr<EconomyReport> EconomyReport::Open(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot make report folder " + dir.string() + (ec ? ": " + ec.message() : ": not a folder");
        return nullptr;
    }
    std::unique_ptr<EconomyReport> report(new EconomyReport(dir));
    const std::filesystem::path csv = dir / kCsvName;
    if (!CheckTarget(csv, error)) return nullptr;
    report->_csv.open(csv, std::ios::out | std::ios::trunc);
    report->_csv << "seconds,cash,income,spending";
    for (int k = 0; k < kCashKindCount; ++k)
        report->_csv << ",income_" << CashKindName(static_cast<CashKind>(k));
    for (int k = 0; k < kCashKindCount; ++k)
        report->_csv << ",spending_" << CashKindName(static_cast<CashKind>(k));
    report->_csv << ",stations_open,served,ran_off,timed_out,rating,task_index\n";
    report->_csv.flush();
    if (!report->_csv) {
        error = "cannot write report file " + csv.string();
        return nullptr;
    }
    return report;
}

void EconomyReport::Begin(Session& session) {
    _sampler.Begin(session.GetWorld());
}

void EconomyReport::AfterStep(Session& session) {
    if (_sampler.AfterStep(session.GetWorld())) WriteRow(_sampler.Minutes().back());
}

void EconomyReport::WriteRow(const EconomyMinute& row) {
    _csv << row.seconds << ',' << row.cash << ',' << row.Income() << ',' << row.Spending();
    for (std::int64_t v : row.earned) _csv << ',' << v;
    for (std::int64_t v : row.spent) _csv << ',' << v;
    _csv << ',' << row.stationsOpen << ',' << row.served << ',' << row.ranOff << ',' << row.timedOut << ',';
    if (row.rating >= 0) _csv << row.rating;
    _csv << ',';
    if (row.taskIndex >= 0) _csv << row.taskIndex;
    _csv << '\n';
    _csv.flush();
}

bool EconomyReport::Finish(Session& session, std::string& error) {
    const std::size_t before = _sampler.Minutes().size();
    _sampler.Close(session.GetWorld());
    if (_sampler.Minutes().size() > before) WriteRow(_sampler.Minutes().back());
    if (!_csv) {
        error = "cannot write report file " + (_dir / kCsvName).string();
        return false;
    }
    std::vector<double> cash, income, spending, served, ranOff, timedOut;
    for (const EconomyMinute& row : _sampler.Minutes()) {
        cash.push_back(row.cash);
        income.push_back(static_cast<double>(row.Income()));
        spending.push_back(static_cast<double>(row.Spending()));
        served.push_back(row.served);
        ranOff.push_back(row.ranOff);
        timedOut.push_back(row.timedOut);
    }
    return Plot("cash.svg", "Cash", "cash", {"cash"}, {cash}, error) &&
           Plot("flow.svg", "Income and spending per minute", "cash per minute", {"income", "spending"},
                {income, spending}, error) &&
           Plot("customers.svg", "Customers per minute", "customers", {"served", "ran off", "timed out"},
                {served, ranOff, timedOut}, error) &&
           WriteSummary(error);
}

bool EconomyReport::Plot(const std::string& name, const std::string& title, const std::string& axis,
                         const std::vector<std::string>& labels,
                         const std::vector<std::vector<double>>& series, std::string& error) {
    const std::filesystem::path file = _dir / name;
    if (!CheckTarget(file, error)) return false;
    std::vector<double> x;
    for (const EconomyMinute& row : _sampler.Minutes()) x.push_back(static_cast<double>(row.seconds) / 60.0);
    double lo = 0.0;
    double hi = 1.0;
    for (const auto& s : series) {
        for (double v : s) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    hi += 0.05 * (hi - lo);
    const double xEnd = std::max(1.0, x.back());

    // A stream of its own, so nothing is left set for the next drawing.
    PLINT stream = 0;
    plmkstrm(&stream);
    plotError.clear();
    plsabort(OnPlotAbort);
    plsdev("svg");
    plsfnam(file.c_str());
    plspage(0.0, 0.0, 800, 480, 0, 0);
    // White paper, black axes, then the series' colours.
    const PLINT red[] = {255, 0, 31, 214, 255};
    const PLINT green[] = {255, 0, 119, 39, 127};
    const PLINT blue[] = {255, 0, 180, 40, 14};
    plscmap0(red, green, blue, 5);
    plinit();
    plenv(0.0, xEnd, lo, hi, 0, 0);
    pllab("game minute", axis.c_str(), title.c_str());
    std::vector<PLINT> options, colours, styles;
    std::vector<PLFLT> widths;
    std::vector<const char*> texts;
    for (std::size_t s = 0; s < series.size(); ++s) {
        const auto colour = static_cast<PLINT>(2 + s);
        plcol0(colour);
        plwidth(2.0);
        plline(static_cast<PLINT>(x.size()), x.data(), series[s].data());
        options.push_back(PL_LEGEND_LINE);
        colours.push_back(colour);
        styles.push_back(1);
        widths.push_back(2.0);
        texts.push_back(labels[s].c_str());
    }
    PLFLT legendWidth = 0.0;
    PLFLT legendHeight = 0.0;
    plcol0(1);
    plwidth(1.0);
    pllegend(&legendWidth, &legendHeight, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_TOP | PL_POSITION_LEFT | PL_POSITION_INSIDE, 0.02, 0.02, 0.1, 0, 1, 1, 0, 0,
             static_cast<PLINT>(series.size()), options.data(), 1.0, 0.8, 2.0, 0.0, colours.data(),
             texts.data(), nullptr, nullptr, nullptr, nullptr, colours.data(), styles.data(), widths.data(),
             nullptr, nullptr, nullptr, nullptr);
    plend1();
    if (!plotError.empty()) {
        error = "cannot draw " + file.string() + ": " + plotError;
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot write report file " + file.string();
        return false;
    }
    return true;
}

bool EconomyReport::WriteSummary(std::string& error) {
    const std::filesystem::path file = _dir / kSummaryName;
    if (!CheckTarget(file, error)) return false;
    std::array<std::int64_t, kCashKindCount> earned{};
    std::array<std::int64_t, kCashKindCount> spent{};
    int served = 0;
    int ranOff = 0;
    int timedOut = 0;
    for (const EconomyMinute& row : _sampler.Minutes()) {
        for (int k = 0; k < kCashKindCount; ++k) {
            earned[k] += row.earned[k];
            spent[k] += row.spent[k];
        }
        served += row.served;
        ranOff += row.ranOff;
        timedOut += row.timedOut;
    }
    const EconomyMinute& last = _sampler.Minutes().back();
    std::string text = "# Economy report\n\n";
    text += fmt::format("Game time: {} min {} s. Cash at the end: {}. Earned {}, spent {}.\n\n",
                        last.seconds / 60, last.seconds % 60, last.cash, Sum(earned), Sum(spent));
    text += "| kind | earned | spent |\n|---|---:|---:|\n";
    for (int k = 0; k < kCashKindCount; ++k) {
        if (earned[k] == 0 && spent[k] == 0) continue;
        text +=
            fmt::format("| {} | {} | {} |\n", CashKindName(static_cast<CashKind>(k)), earned[k], spent[k]);
    }
    text += fmt::format("\nCustomers: {} served, {} ran off, {} timed out. Stations open at the end: {}.\n",
                        served, ranOff, timedOut, last.stationsOpen);
    text +=
        "Rating at the end: " + (last.rating >= 0 ? std::to_string(last.rating) + "%" : std::string("none")) +
        ". Task index at the end: " +
        (last.taskIndex >= 0 ? std::to_string(last.taskIndex) : std::string("none")) + ".\n\n";
    if (!_sampler.Stations().empty()) {
        text += "| station | customers paid |\n|---|---:|\n";
        for (const StationIncome& station : _sampler.Stations())
            text += fmt::format("| {} | {} |\n", station.station, station.earned);
        text += "\n";
    }
    text += "Every minute's figures: [economy.csv](economy.csv).\n\n";
    text +=
        "![Cash](cash.svg)\n\n![Income and spending per minute](flow.svg)\n\n"
        "![Customers per minute](customers.svg)\n";
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        error = "cannot write report file " + file.string();
        return false;
    }
    return true;
}

}  // namespace lh
