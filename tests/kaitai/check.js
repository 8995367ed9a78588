// Checks docs/replay.ksy against tarvik-dump:
//
//   node check.js KSY TARVIK_DUMP DIR...
//
// compiles the description with Kaitai's own compiler (for every target
// language it has, to see that none rejects it) to JavaScript, parses
// every .rpl file of the folders with Kaitai's runtime, and compares each
// field with what `tarvik-dump --json` prints for the same file. The texts,
// the track names, the direction texts, the gear labels, the time texts and
// the slider positions that the dump shows are derived here from the raw
// fields by this check's own tables and rules, written out from the format's
// description and not taken from the program.
//
// Tarvik reads a file shorter than the layout as if it went on with zero
// bytes; Kaitai fails on a field past the end. So each file is parsed padded
// with zeros to the layout's size and compared in full, and a short file is
// also parsed as it is: a field that the file holds whole must read the same
// there, and a field that its end cuts must fail with an end-of-stream error.
//
// Last, the description is changed one thing at a time: every field moved by
// one byte, every text made one byte narrower, every enum value changed (a
// two-valued enum swapped), the two time tables swapped. Each change must make
// the comparison fail on some file: the files tell every field apart, so a
// wrong offset, width or enum value in the description cannot pass.
'use strict';

const fs = require('fs');
const path = require('path');
const childProcess = require('child_process');
const yaml = require('js-yaml');
const compiler = require('kaitai-struct-compiler');
const KaitaiStream = require('kaitai-struct/KaitaiStream');

// One byte past the last field (the car name, 15 bytes at 4568).
const LayoutSize = 4583;

// Windows-1252's characters for the bytes 0x80 to 0x9F; the other bytes are
// the code points of the same number. Five bytes have no character of their
// own and stand for the control code point of their number.
const Cp1252HighTable = [
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
];

// Track identifiers as stored (exact, case-sensitive) and the names shown for them.
const TrackNameTable = {
    'alps': 'Alps',
    'Forest': 'Schwarzwald',
    'foothills': 'Pyrènèes',
    'castle': 'Auvergne',
    'farmland': 'Normandie',
    'canyon': 'Corsica',
    'coastal': "Côte d'Azur",
    'industrial': 'Zone Industrielle',
    'AutoBahn': 'Autobahn',
    'monaco1': 'Monte Carlo Circuit 1',
    'monaco2': 'Monte Carlo Circuit 2',
    'monaco3': 'Monte Carlo Circuit 3',
    'monaco4': 'Monte Carlo Circuit 4',
    'monaco5': 'Monte Carlo Circuit 5',
};

// Direction texts by mirrored flag, then backward flag.
const DirectionTable = {
    0: {0: 'Forward', 1: 'Backward'},
    1: {0: 'Forward/Mirrored', 1: 'Backward/Mirrored'},
};

// Gear labels by stored 16.16 value: steps of 0.05, truncated toward zero.
const GearLabelTable = {
    '-32768': '-0.50', '-29491': '-0.45', '-26214': '-0.40', '-22937': '-0.35',
    '-19660': '-0.30', '-16384': '-0.25', '-13107': '-0.20', '-9830': '-0.15',
    '-6553': '-0.10', '-3276': '-0.05', '0': '0.00', '3276': '0.05',
    '6553': '0.10', '9830': '0.15', '13107': '0.20', '16384': '0.25',
    '19660': '0.30', '22937': '0.35', '26214': '0.40', '29491': '0.45',
    '32768': '0.50',
};

// The gears in the order they are read and labelled: the dump's key, the
// description's field, and where the field lies (a gear that the end of the
// file cuts counts as a value without a label).
const GearTable = [
    {key: '1', field: 'gear1', offset: 3488},
    {key: '2', field: 'gear2', offset: 3492},
    {key: '3', field: 'gear3', offset: 3496},
    {key: '4', field: 'gear4', offset: 3500},
    {key: '5', field: 'gear5', offset: 3504},
    {key: '6', field: 'gear6', offset: 3508},
    {key: 'Reverse', field: 'reverseGear', offset: 3480},
    {key: 'Final', field: 'finalDrive', offset: 3476},
];

const SliderMax = 40;
const f32 = Math.fround;
const SliderFactor = 40 * 0.01;  // the single-precision 40 times 0.01, in double

// Each tuning value's slider position: the value as a single-precision
// number, offset in single precision, then scaled in double, left to right,
// truncated toward zero and held within the slider.
const TuningTable = [
    {key: 'rideHeight', field: 'rideHeight', percent: v => f32(f32(v) + 20) * (100 / 40)},
    {key: 'stiffness', field: 'stiffness', percent: v => f32(f32(v) - 45875) * f32(0.0019073414)},
    {key: 'travel', field: 'travel', percent: v => f32(f32(v) + 30) * 1.6666666666666667},
    {key: 'toeIn', field: 'toeIn', percent: v => f32(f32(v) + 5) * 10},
    {key: 'brakeBalance', field: 'brakeBalance', percent: v => f32(f32(v) - 30) * 2.5},
];

function SliderPos(row, value)
{
    const pos = Math.trunc(row.percent(value) * SliderFactor);
    return Math.min(Math.max(pos, 0), SliderMax);
}

// mm:ss:hh from 1/64 s: hundredths = ticks * 100 / 64 truncated toward zero;
// a negative time has its sign in front.
function TimeText(ticks)
{
    let n = BigInt(ticks) * 25n / 16n;
    const sign = n < 0n ? '-' : '';
    if (n < 0n)
        n = -n;
    const two = v => String(v).padStart(2, '0');
    const seconds = n / 100n;
    return sign + two(seconds / 60n) + ':' + two(seconds % 60n) + ':' + two(n % 100n);
}

// The gear labels the dump shows: in reading order, until the first value
// that has no label or that the end of the file cuts. labelOf gives a
// value's label or undefined.
function GearLabels(replay, fileSize, labelOf)
{
    const labels = {};
    let stopped = false;
    for (const gear of GearTable) {
        const label = labelOf(replay[gear.field]);
        if (gear.offset + 4 > fileSize || label === undefined)
            stopped = true;
        labels[gear.key] = stopped ? '' : label;
    }
    return labels;
}

function OwnGearLabel(value)
{
    return GearLabelTable.hasOwnProperty(String(value)) ? GearLabelTable[String(value)] : undefined;
}

// The name of value in one of the description's enums (the generated
// class's frozen map of value to NAME and NAME to value), or undefined.
function EnumName(map, value)
{
    const name = map[value];
    return typeof name === 'string' && map[name] === value ? name : undefined;
}

// A ratio step's label from its name in the description: MINUS_0_05 is
// "-0.05", ZERO "0.00", PLUS_0_50 "0.50".
function StepLabel(name)
{
    if (name === 'ZERO')
        return '0.00';
    const parts = /^(MINUS|PLUS)_(\d)_(\d\d)$/.exec(name || '');
    return parts ? (parts[1] === 'MINUS' ? '-' : '') + parts[2] + '.' + parts[3] : undefined;
}

// The direction text from the flags' names in the description.
function EnumDirection(Replay, replay)
{
    const mirrored = EnumName(Replay.MirrorFlag, replay.mirrored);
    const backward = EnumName(Replay.TravelFlag, replay.backward);
    const travel = {FORWARD: 'Forward', BACKWARD: 'Backward'}[backward];
    const mirror = {NOT_MIRRORED: '', MIRRORED: '/Mirrored'}[mirrored];
    return travel === undefined || mirror === undefined ? '' : travel + mirror;
}

// [what, value from the description, value from the dump] for every field of
// one file; a member missing from the dump shows as undefined.
function Comparisons(replay, dump, fileSize)
{
    const rows = [];
    const add = (what, mine, theirs) => rows.push([what, mine, theirs]);
    const mirrored = replay.mirrored;
    const backward = replay.backward;
    const direction = (DirectionTable[mirrored] || {})[backward];

    add('laps', String(replay.laps), dump.laps);
    add('direction', direction === undefined ? '' : direction, dump.direction);
    // An identifier that names no track is shown as stored.
    add('track', TrackNameTable.hasOwnProperty(replay.trackId) ? TrackNameTable[replay.trackId] : replay.trackId,
        dump.track);
    add('driver', replay.driver, dump.driver);
    add('car', replay.car, dump.car);

    const Replay = replay.constructor;
    add('direction (enums)', EnumDirection(Replay, replay), dump.direction);

    const labels = GearLabels(replay, fileSize, OwnGearLabel);
    const enumLabels = GearLabels(replay, fileSize, v => StepLabel(EnumName(Replay.RatioStep, v)));
    for (const gear of GearTable) {
        add('gear ' + gear.key, labels[gear.key], (dump.gearRatios || {})[gear.key]);
        add('gear ' + gear.key + ' (ratio_step)', enumLabels[gear.key], (dump.gearRatios || {})[gear.key]);
    }

    add('downforce left', replay.downforceLeft, (dump.downforce || {}).left);
    add('downforce right', replay.downforceRight, (dump.downforce || {}).right);
    add('tire pressure left', replay.tirePressureLeft, (dump.tirePressure || {}).left);
    add('tire pressure right', replay.tirePressureRight, (dump.tirePressure || {}).right);
    for (const row of TuningTable) {
        const value = replay[row.field];
        const shown = (dump.tuning || {})[row.key] || {};
        add(row.key, value, shown.value);
        add(row.key + ' slider', SliderPos(row, value), shown.slider);
    }
    add('slider maximum', SliderMax, dump.sliderMax);
    add('automatic transmission', replay.automaticTransmission, dump.automaticTransmission);
    add('damage', replay.damage, dump.damage);
    // The check boxes: 0 clear, 1 checked; other values have no name.
    const checkState = v => ({0: 'OFF', 1: 'ON'})[v];
    add('automatic transmission (on_off)', EnumName(Replay.OnOff, replay.automaticTransmission),
        checkState(dump.automaticTransmission));
    add('damage (on_off)', EnumName(Replay.OnOff, replay.damage), checkState(dump.damage));

    const times = replay.usesFirstTimes ? replay.firstTimes : replay.secondTimes;
    for (let k = 0; k < 8; k++) {
        const record = replay.records[k];
        const shown = (dump.records || [])[k] || {};
        const place = 'record ' + (k + 1);
        add(place + ' place', record.place, shown.place);
        add(place + ' name', replay.recordNames[k], shown.name);
        add(place + ' name (records)', record.name, shown.name);
        add(place + ' car', replay.recordCars[k], shown.car);
        add(place + ' car (records)', record.car, shown.car);
        add(place + ' ticks', times[k], shown.ticks);
        add(place + ' ticks (record_times)', replay.recordTimes[k], shown.ticks);
        add(place + ' ticks (records)', record.ticks, shown.ticks);
        add(place + ' time', TimeText(times[k]), shown.time);
    }
    add('record count', 8, (dump.records || []).length);
    return rows;
}

// The generated parser's class for a description (a parsed .ksy).
async function CompileReplay(ksy)
{
    const files = await compiler.compile('javascript', ksy, null, false);
    const names = Object.keys(files);
    if (names.length !== 1)
        throw new Error('the compiler wrote ' + names.join(', ') + ', not one file');
    const exports = {};
    new Function('exports', 'require', files[names[0]])(exports, require);
    const Replay = exports.Replay;
    if (typeof Replay !== 'function')
        throw new Error('the generated ' + names[0] + ' has no class Replay');
    return Replay;
}

function DecodeCp1252(bytes)
{
    let text = '';
    for (const b of bytes)
        text += String.fromCharCode(b >= 0x80 && b < 0xA0 ? Cp1252HighTable[b - 0x80] : b);
    return text;
}

// Some Node releases decode 'windows-1252' as Latin-1, so that 0x80 to 0x9F
// come out as control code points. Where this one does, the runtime's
// decoding of texts declared windows-1252 goes through the table above; a
// text declared in any other encoding is still decoded by the runtime.
function MendCp1252Decoding()
{
    const probe = Uint8Array.from(Cp1252HighTable.map((c, i) => 0x80 + i));
    if (new TextDecoder('windows-1252').decode(probe) === DecodeCp1252(probe))
        return false;
    const bytesToStr = KaitaiStream.bytesToStr;
    KaitaiStream.bytesToStr = (bytes, encoding) =>
        String(encoding).toLowerCase() === 'windows-1252' ? DecodeCp1252(bytes) : bytesToStr(bytes, encoding);
    return true;
}

// A stream over a copy of bytes (a Buffer may be a view into a larger pool).
function Stream(bytes)
{
    return new KaitaiStream(new Uint8Array(bytes).buffer);
}

// The bytes padded with zeros to the layout's size, as Tarvik reads them.
function Padded(bytes)
{
    if (bytes.length >= LayoutSize)
        return bytes;
    return Buffer.concat([bytes, Buffer.alloc(LayoutSize - bytes.length)]);
}

function Show(value)
{
    return value === undefined ? '(missing)' : JSON.stringify(value);
}

// The target languages for which the compiler rejects the description
// (a name that is a keyword there, say), each with the compiler's message.
async function TargetFailures(ksy)
{
    const failures = [];
    for (const language of compiler.languages) {
        try {
            await compiler.compile(language, JSON.parse(JSON.stringify(ksy)), null, false);
        } catch (e) {
            failures.push(language + ': ' + String(e && e.message ? e.message : e).split('\n')[0]);
        }
    }
    return failures;
}

// Mismatches between the description's reading of each file and the dump.
function Mismatches(Replay, files)
{
    const found = [];
    let compared = 0;
    for (const file of files) {
        let rows;
        try {
            rows = Comparisons(new Replay(Stream(Padded(file.bytes))), file.dump, file.bytes.length);
        } catch (e) {
            found.push(file.path + ': ' + e.message);
            continue;
        }
        for (const [what, mine, theirs] of rows) {
            compared++;
            if (mine !== theirs)
                found.push(file.path + ': ' + what + ': Kaitai ' + Show(mine) + ', tarvik-dump ' + Show(theirs));
        }
    }
    return {found, compared};
}

// A field's bytes in the description: [offset, width] of an instance at pos.
function Extent(field)
{
    const widths = {s1: 1, u1: 1, s2: 2, u2: 2, s4: 4, u4: 4};
    const one = field.size !== undefined ? field.size : widths[field.type];
    if (one === undefined)
        throw new Error('no width for type ' + field.type);
    return [field.pos, one * (field.repeat === 'expr' ? field['repeat-expr'] : 1)];
}

// The generated class's property for an instance id (snake_case to camelCase).
function Property(id)
{
    return id.replace(/_([a-z0-9])/g, (m, c) => c.toUpperCase());
}

function Read(replay, property)
{
    try {
        return {value: replay[property]};
    } catch (e) {
        return {error: e};
    }
}

// A short file parsed as it is: each field it holds whole reads as in the
// padded file; each field its end cuts fails at the end of the stream.
function ShortFileMismatches(Replay, ksy, files)
{
    const found = [];
    let fields = 0;
    for (const file of files) {
        if (file.bytes.length >= LayoutSize)
            continue;
        const raw = new Replay(Stream(file.bytes));
        const padded = new Replay(Stream(Padded(file.bytes)));
        for (const [id, field] of Object.entries(ksy.instances)) {
            if (field.pos === undefined)
                continue;
            fields++;
            const [offset, width] = Extent(field);
            const held = offset + width <= file.bytes.length;
            const got = Read(raw, Property(id));
            const want = Read(padded, Property(id));
            if (want.error) {
                found.push(file.path + ': ' + id + ' padded: ' + want.error.message);
            } else if (held && got.error) {
                found.push(file.path + ': ' + id + ' lies within the file and fails: ' + got.error.message);
            } else if (held && JSON.stringify(got.value) !== JSON.stringify(want.value)) {
                found.push(file.path + ': ' + id + ' reads ' + Show(got.value) + ', padded ' + Show(want.value));
            } else if (!held && !(got.error instanceof KaitaiStream.EOFError)) {
                found.push(file.path + ': ' + id + ' (' + offset + '+' + width + ') is cut by the end at ' +
                           file.bytes.length + ' and reads ' + (got.error ? got.error.message : Show(got.value)));
            }
        }
    }
    return {found, fields};
}

// Changed copies of the description that files must tell apart from it.
function Mutants(ksy)
{
    const mutants = [];
    const changed = (what, change) => {
        const copy = JSON.parse(JSON.stringify(ksy));
        change(copy);
        mutants.push({what, ksy: copy});
    };
    for (const [id, field] of Object.entries(ksy.instances)) {
        if (field.pos !== undefined)
            changed(id + ' at ' + (field.pos + 1), k => { k.instances[id].pos += 1; });
        if (field.size !== undefined)
            changed(id + ' ' + (field.size - 1) + ' bytes wide', k => { k.instances[id].size -= 1; });
    }
    for (const [id, values] of Object.entries(ksy.enums)) {
        const keys = Object.keys(values);
        if (keys.length === 2) {
            changed(id + ' with its two values swapped', k => {
                k.enums[id] = {[keys[0]]: values[keys[1]], [keys[1]]: values[keys[0]]};
            });
            continue;
        }
        for (const key of keys) {
            changed(id + ' ' + key + ' stored as ' + (Number(key) + 1), k => {
                delete k.enums[id][key];
                k.enums[id][Number(key) + 1] = values[key];
            });
        }
    }
    changed('the time tables swapped', k => {
        k.instances.uses_first_times.value = 'time_table_selector == 0';
    });
    return mutants;
}

function ReplayFiles(dirs)
{
    const paths = [];
    for (const dir of dirs) {
        for (const name of fs.readdirSync(dir).sort()) {
            if (name.toLowerCase().endsWith('.rpl'))
                paths.push(path.join(dir, name));
        }
    }
    return paths;
}

function DumpJson(dump, paths)
{
    const run = childProcess.spawnSync(dump, ['--json', ...paths], {maxBuffer: 1 << 30, encoding: 'utf8'});
    if (run.error)
        throw run.error;
    if (run.status !== 0)
        throw new Error('tarvik-dump --json exited ' + run.status + ': ' + run.stderr);
    const list = JSON.parse(run.stdout);
    if (!Array.isArray(list) || list.length !== paths.length)
        throw new Error('tarvik-dump --json gave ' + (Array.isArray(list) ? list.length : 'no') +
                        ' objects for ' + paths.length + ' files');
    list.forEach((object, i) => {
        if (object.file !== paths[i])
            throw new Error('object ' + i + ' of tarvik-dump --json is for ' + object.file + ', not ' + paths[i]);
    });
    return list;
}

function Report(title, found)
{
    console.error('kaitai: ' + title + ' (' + found.length + '):');
    for (const line of found.slice(0, 40))
        console.error('  ' + line);
    if (found.length > 40)
        console.error('  ... and ' + (found.length - 40) + ' more');
}

async function Main(argv)
{
    if (argv.length < 3) {
        console.error('Usage: node check.js KSY TARVIK_DUMP DIR...');
        return 2;
    }
    const [ksyPath, dump, ...dirs] = argv;
    const started = Date.now();
    const ksy = yaml.load(fs.readFileSync(ksyPath, 'utf8'));
    const paths = ReplayFiles(dirs);
    const json = DumpJson(dump, paths);
    const files = paths.map((p, i) => ({path: p, bytes: fs.readFileSync(p), dump: json[i]}));
    const short = files.filter(f => f.bytes.length < LayoutSize).length;
    let failed = false;

    const targetFailures = await TargetFailures(ksy);
    if (targetFailures.length > 0) {
        Report('the compiler rejects ' + ksyPath, targetFailures);
        failed = true;
    }
    const mended = MendCp1252Decoding();
    const Replay = await CompileReplay(ksy);
    const full = Mismatches(Replay, files);
    const cut = ShortFileMismatches(Replay, ksy, files);
    if (full.found.length > 0) {
        Report(ksyPath + ' disagrees with tarvik-dump --json', full.found);
        failed = true;
    }
    if (cut.found.length > 0) {
        Report('short files as they are', cut.found);
        failed = true;
    }

    const unseen = [];
    const mutants = Mutants(ksy);
    for (const mutant of mutants) {
        const result = Mismatches(await CompileReplay(mutant.ksy), files);
        if (result.found.length === 0)
            unseen.push(mutant.what + ': every file still agrees');
    }
    if (unseen.length > 0) {
        Report('changes to the description that no file shows', unseen);
        failed = true;
    }

    const pkg = name => require(name + '/package.json').version;
    console.log('kaitai: ' + ksyPath + ', kaitai-struct-compiler ' + pkg('kaitai-struct-compiler') +
                ', kaitai-struct ' + pkg('kaitai-struct') + '; compiled for ' +
                (compiler.languages.length - targetFailures.length) + ' of ' + compiler.languages.length +
                ' target languages, parsed as JavaScript');
    if (mended)
        console.log("kaitai: this Node's TextDecoder reads windows-1252 as Latin-1; texts declared " +
                    'windows-1252 are decoded by the check\'s own table');
    console.log('kaitai: ' + files.length + ' files (' + (files.length - short) + ' complete, ' + short +
                ' short): ' + full.compared + ' values compared with tarvik-dump --json, ' +
                full.found.length + ' differ');
    console.log('kaitai: short files as they are: ' + cut.fields + ' fields read or cut, ' +
                cut.found.length + ' wrong');
    console.log('kaitai: ' + mutants.length + ' changed descriptions, ' + (mutants.length - unseen.length) +
                ' told apart by the files');
    console.log('kaitai: ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
    return failed ? 1 : 0;
}

Main(process.argv.slice(2)).then(code => { process.exitCode = code; }, e => {
    console.error('kaitai: ' + (e && e.stack ? e.stack : e));
    process.exitCode = 1;
});
