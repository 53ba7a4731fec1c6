// The page's settings from its address: ?electrons=10000&grid=24x20&spacing=0&pace=20&run=10.
// A value outside the page's choices is left out and named in `ignored`, so that it never
// reaches the kernel.

import { paceRate } from './settings.js';

const MAX_RUN_TIME = 100000;

export function readQuery(search, choices, paces) {
    const params = new URLSearchParams(search);
    const wanted = {};
    const ignored = [];
    const take = (name, parse) => {
        if (!params.has(name))
            return;
        const text = params.get(name);
        const value = parse(text.trim());
        if (value === undefined)
            ignored.push(`${name}=${text}`);
        else
            wanted[name] = value;
    };
    take('electrons', text => indexOrUndefined(choices.electronCounts.map(String), text));
    take('grid', text => indexOrUndefined(choices.grids.map(g => g.text), text.toLowerCase()));
    take('spacing', text => strictIndex(text, choices.spacings.length));
    take('pace', text => {
        const normal = text.replace(/^×/, '').replace(',', '.');
        const index = paces.findIndex(p => p.text === '×' + normal || String(paceRate(p)) === normal);
        return index >= 0 ? index : undefined;
    });
    take('run', text => {
        if (!/^\d+(\.\d+)?$/.test(text))
            return undefined;
        const time = Number(text);
        return time > 0 && time <= MAX_RUN_TIME ? time : undefined;
    });
    for (const name of params.keys()) {
        if (!['electrons', 'grid', 'spacing', 'pace', 'run'].includes(name))
            ignored.push(name);
    }
    return { wanted, ignored };
}

function indexOrUndefined(list, text) {
    const index = list.indexOf(text);
    return index >= 0 ? index : undefined;
}

// The index a control's value names, or undefined where it names none.
export function strictIndex(text, count) {
    if (!/^\d+$/.test(text))
        return undefined;
    const index = Number(text);
    return index < count ? index : undefined;
}
