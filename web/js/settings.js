// The choices of the page that are not the model's: the pace of model time against the clock,
// and how numbers read. The model's own choices (electrons, grids, spacings) come from the
// kernel, which holds them for the desktop page too.

// steps of 1/60 of model time every `ticks` sixtieths of a second, slowest first.
export const PACES = [
    { steps: 1, ticks: 4, text: '×¼' },
    { steps: 1, ticks: 2, text: '×½' },
    { steps: 1, ticks: 1, text: '×1' },
    { steps: 2, ticks: 1, text: '×2' },
    { steps: 5, ticks: 1, text: '×5' },
    { steps: 10, ticks: 1, text: '×10' },
    { steps: 20, ticks: 1, text: '×20' },
];
export const NORMAL_PACE = 2;

// Model time per second of the clock.
export function paceRate(pace) {
    return pace.steps / pace.ticks;
}

const oneDecimal = new Intl.NumberFormat('ru-RU', { minimumFractionDigits: 1, maximumFractionDigits: 1 });
const plain = new Intl.NumberFormat('ru-RU', { maximumFractionDigits: 2 });

// "1 234,5"
export function formatOneDecimal(value) {
    return oneDecimal.format(value);
}

// Tick labels: "2 500", "0,5".
export function formatNumber(value) {
    return plain.format(value);
}

const twoDecimals = new Intl.NumberFormat('ru-RU', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

// "1 234,56": two decimals, so that every step of 1/60 changes the time read-out.
export function formatTwoDecimals(value) {
    return twoDecimals.format(value);
}

// "1 000", "10 000": groups of three from four digits on, as the desktop page writes them
// (Intl's Russian format leaves four digits ungrouped).
export function formatCount(count) {
    return String(count).replace(/\B(?=(\d{3})+$)/g, '\u00a0');
}

const upTo = digits => new Intl.NumberFormat('ru-RU', { maximumFractionDigits: digits });

// A pace reached, as the desktop page writes it: "×11", "×1,5", "×0,25".
export function formatRate(rate) {
    if (rate >= 2)
        return '×' + upTo(0).format(Math.round(rate));
    return '×' + upTo(rate >= 0.995 ? 1 : 2).format(rate);
}
