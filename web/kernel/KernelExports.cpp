// The kernel's functions as the page's worker calls them: plain C names over the one gas of
// the page. Arrays are handed out as pointers into the module's memory, valid until the next
// call.
#include <cstdint>
#include <memory>
#include <string>

#include "ElectronSearch.h"
#include "ElectronSize.h"
#include "WebKernel.h"

#define KERNEL_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace {

std::unique_ptr<WebKernel> kernel;
std::string text;

const char *keep(std::string value)
{
    text = std::move(value);
    return text.c_str();
}

}

KERNEL_EXPORT void lg_create() { kernel = std::make_unique<WebKernel>(); }
KERNEL_EXPORT const char *lg_choices() { return keep(kernel->choicesJson()); }

KERNEL_EXPORT int lg_choose_electrons(int index) { return kernel->chooseElectrons(index); }
KERNEL_EXPORT int lg_choose_grid(int index) { return kernel->chooseGrid(index); }
KERNEL_EXPORT int lg_choose_spacing(int value) { return kernel->chooseSpacing(value); }

KERNEL_EXPORT void lg_advance(int steps) { kernel->advance(steps); }
KERNEL_EXPORT void lg_finish_run() { kernel->finishRun(); }

KERNEL_EXPORT double lg_time() { return kernel->gas().time(); }
KERNEL_EXPORT double lg_width() { return kernel->gas().width(); }
KERNEL_EXPORT double lg_height() { return kernel->gas().height(); }
KERNEL_EXPORT double lg_mean_speed() { return ElectronSearch::meanSpeed(kernel->gas().electrons()); }

// The electrons' radius in model units at this many canvas pixels a unit: the desktop view's
// rule, smaller discs where 3 units would light more than half of the box.
KERNEL_EXPORT double lg_electron_radius(double pixelsPerUnit)
{
    const LorentzGas &gas = kernel->gas();
    return ElectronSize::radius(gas.params(), gas.electrons().size(), gas.width(), gas.height(), pixelsPerUnit);
}

KERNEL_EXPORT int lg_electron_count() { return int(kernel->gas().electrons().size()); }
KERNEL_EXPORT const float *lg_positions() { return kernel->positions().data(); }
KERNEL_EXPORT int lg_ion_count() { return int(kernel->gas().ions().size()); }
KERNEL_EXPORT const float *lg_ion_positions() { return kernel->ionPositions().data(); }
KERNEL_EXPORT const float *lg_radii() { return kernel->radii().data(); }

KERNEL_EXPORT void lg_follow(int index) { kernel->follow(index); }
KERNEL_EXPORT void lg_follow_at(double x, double y, double reach) { kernel->followAt(x, y, reach); }
KERNEL_EXPORT void lg_follow_fastest() { kernel->followFastest(); }
KERNEL_EXPORT int lg_followed() { return kernel->followed(); }
KERNEL_EXPORT int lg_trail_points() { return int(kernel->trailPointCount()); }
KERNEL_EXPORT const float *lg_trail() { return kernel->trail().data(); }

KERNEL_EXPORT int lg_new_sample_count() { return int(kernel->newSamples().size()) / WebKernel::SampleValues; }
KERNEL_EXPORT const double *lg_new_samples() { return kernel->newSamples().data(); }
KERNEL_EXPORT void lg_clear_new_samples() { kernel->clearNewSamples(); }

KERNEL_EXPORT double lg_histogram_lower() { return kernel->latest() ? kernel->latest()->binsLower() : 0.0; }
KERNEL_EXPORT double lg_histogram_upper() { return kernel->latest() ? kernel->latest()->binsUpper() : 100.0; }
KERNEL_EXPORT const std::uint32_t *lg_histogram_counts()
{
    static const SpeedSample::Counts none{};
    return (kernel->latest() ? kernel->latest()->counts() : none).data();
}

KERNEL_EXPORT const char *lg_samples_csv() { return keep(kernel->samplesCsv()); }
KERNEL_EXPORT const char *lg_histogram_csv() { return keep(kernel->histogramCsv()); }
