// The browser module in Node: the same bytes as the native generator (the
// golden digests), the same refusals with the same messages, and the
// window's flags box behaviour through the module's interface.
//
//   BRIMVALE_WEB_SITE=<build>/site BRIMVALE_FIXTURES=<folder> node --test web/tests/
//
// The fixture folder is written by the native brimvale-write-fixtures.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';

const site = process.env.BRIMVALE_WEB_SITE;
const fixtures = process.env.BRIMVALE_FIXTURES;
assert.ok(site && fixtures, 'set BRIMVALE_WEB_SITE and BRIMVALE_FIXTURES');

// Node's own fetch cannot load the module from a file path: hand it the bytes.
const createBrimvale = createRequire(import.meta.url)(path.resolve(site, 'brimvale.js'));
const module = await createBrimvale({ wasmBinary: fs.readFileSync(path.join(site, 'brimvale.wasm')) });
const cases = JSON.parse(fs.readFileSync(path.join(fixtures, 'cases.json'), 'utf8'));
const image = (file) => new Uint8Array(fs.readFileSync(path.join(fixtures, file)));
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

const kUnexpected = 'An unexpected error occurred.  Please try again later.';
const kBadSeed = 'Error!  Please make sure the seed is an integer with no leading or trailing spaces.';
const kOnlyNes = 'Error:  The Randomizer can currently only patch .nes files.  ' +
  'Please unzip your file (or select a valid .nes file) and try again.';

test('every golden case gives its recorded digest and output name', () => {
  assert.ok(cases.golden.length >= 5);
  for (const c of cases.golden) {
    const r = module.generate(image(c.file), 'game.nes', c.seed, c.flags, c.music, c.colour);
    const what = `${c.file} seed ${c.seed} flags ${c.flags}`;
    assert.equal(r.ok, true, `${what}: ${r.message} ${r.reason}`);
    assert.equal(sha256(r.bytes), c.digest, what);
    assert.equal(r.outputName, `game_${c.seed}_${c.flags}.nes`, what);
    assert.equal(r.message, `The output file game_${c.seed}_${c.flags}.nes has successfully been created!`);
    assert.equal(r.caption, 'Brimvale Randomizer');
    assert.equal(r.hashSymbols.map((symbol) => symbol.name).join(', '), c.hash, what);
  }
});

test('a generation comes with its record: hash symbols, notes on the image, the patch and the spoiler', () => {
  const c = cases.golden[0];
  const r = module.generate(image(c.file), 'game.nes', c.seed, c.flags, c.music, c.colour);
  assert.equal(r.hashSymbols.length, 6);
  // A synthetic image is no known cartridge: names without pictures, and a note saying so.
  assert.ok(r.hashSymbols.every((symbol) => symbol.picture === null && symbol.name.length > 0));
  assert.equal(r.notes.length, 1);
  assert.match(r.notes[0], /^This image is not the US revision 1 cartridge \(CRC-32 [0-9A-F]{8}\)/);
  assert.equal(r.patchName, `game_${c.seed}_${c.flags}.bps`);
  assert.equal(Buffer.from(r.patch.subarray(0, 4)).toString('latin1'), 'BPS1');
  assert.ok(r.patch.length < r.bytes.length / 10, `a patch of ${r.patch.length} bytes`);
  assert.match(r.spoiler, new RegExp(`Seed +${c.seed}\\b`));
  assert.ok(r.spoiler.includes(c.hash), 'the spoiler names the hash symbols');
  assert.ok(JSON.parse(r.spoilerJson), 'the spoiler as JSON too');
  // One CRC-32 for the image in the note, the spoiler and its JSON: the whole file's.
  const crc = r.notes[0].match(/CRC-32 ([0-9A-F]{8})/)[1];
  assert.ok(r.spoiler.includes(r.notes[0].replace(/^This/, 'this').replace(/\.$/, '')), 'the spoiler says the note');
  assert.equal(JSON.parse(r.spoilerJson).image.fileCrc32, crc);
  assert.deepEqual([r.seed, r.flags], [String(c.seed), c.flags]);
  // Each world's fewest levels, as the spoiler's JSON has them, and their line.
  const routes = JSON.parse(r.spoilerJson).game.worlds.map((world) => world.route.panels);
  assert.deepEqual(r.fewestLevels, routes);
  assert.ok(r.fewestLevelsLine.length > 0);
});

test('a patch applies to its own image only, and is verified against a generation', () => {
  const c = cases.golden.find((g) => g.music) || cases.golden[0];
  const made = module.generate(image(c.file), 'game.nes', c.seed, c.flags, c.music, c.colour);
  assert.equal(made.ok, true, made.reason);
  assert.match(Buffer.from(made.patch).toString('latin1'),
               new RegExp(`<music>${c.music ? 1 : 0}</music>\\s*<colour>${c.colour}</colour>`));

  const applied = module.applyPatch(image(c.file), 'mine.nes', made.patch, 'sent.bps');
  assert.equal(applied.verdict, 'verified', applied.message + ' ' + applied.check);
  assert.equal(applied.check, `verified: this is seed ${c.seed} with flags ${c.flags}`);
  assert.equal(applied.outputName, `mine_${c.seed}_${c.flags}.nes`);
  assert.equal(sha256(applied.bytes), c.digest);
  assert.equal(applied.hashSymbols.join(', '), c.hash);
  assert.deepEqual([applied.seed, applied.flags], [String(c.seed), c.flags]);

  const other = cases.golden.find((g) => g.file !== c.file);
  const wrong = module.applyPatch(image(other.file), 'mine.nes', made.patch, 'sent.bps');
  assert.equal(wrong.ok, false);
  assert.equal(wrong.bytes, null);
  assert.match(wrong.message, /this patch was made from another image \(CRC-32 [0-9A-F]{8}\)/);

  const damaged = made.patch.slice();
  damaged[10] ^= 1;
  assert.equal(module.applyPatch(image(c.file), 'mine.nes', damaged, 'sent.bps').ok, false);
  assert.equal(module.applyPatch(image(c.file), 'mine.nes', new Uint8Array(3), 'sent.bps').ok, false);
});

// The same reader as the native build's: each patch whose metadata readers
// could take in more than one way (a tab or line end in an attribute, single
// quotes, a comment or CDATA, a byte order mark, a NUL, a second root, a name
// starting with a digit, a reference to no character or past U+10FFFF) is
// applied with the verdict, message, check and settings the native build
// gave; a character a text hides is named in the check as natively.
test('received patch metadata gives the native verdict, check and settings', () => {
  assert.ok(cases.metadata.length >= 20);
  for (const c of cases.metadata) {
    const r = module.applyPatch(image(c.image), 'game.nes', image(c.file), 'sent.bps');
    assert.deepEqual([r.verdict === 'verified', r.message, r.check, r.seed, r.flags],
                     [c.verified, c.message, c.check, c.seed, c.flags], c.what);
    if (c.hidden !== null) {
      const hidden = String.fromCodePoint(parseInt(c.hidden, 16));
      assert.ok(r.check.includes(`"CX0UN<U+${c.hidden}>"`), `${c.what}: ${r.check}`);
      assert.ok(!r.check.includes(hidden), c.what);
      const note = module.flagsAdvice(`JYHGV${hidden}`, `JYHGV${hidden}`).note;
      assert.ok(note.startsWith(`"JYHGV<U+${c.hidden}>" is read as `), `${c.what}: ${note}`);
      const link = module.readShareQuery(`?flags=JYHGV${encodeURIComponent(hidden)}`);
      assert.ok(link.flagsNote.includes(`"JYHGV<U+${c.hidden}>"`), `${c.what}: ${link.flagsNote}`);
    }
  }
  assert.ok(cases.metadata.some((c) => c.verified) && cases.metadata.some((c) => !c.verified));
});

test('a link carries the settings and reads back; bad values are noted and left out', () => {
  const made = module.shareLink('http://127.0.0.1:8080/', ' 0042 ', 'JYHGV', true, 9);
  // The hash of seed 42 with JYHGV, as the native fixtures' first link names it.
  const hash = encodeURIComponent(new URLSearchParams(cases.links[0].query).get('hash'));
  assert.deepEqual(made, { link: 'http://127.0.0.1:8080/?seed=42&flags=JYHGV&music=1&colour=9' +
                                 `&version=${cases.generator}&hash=${hash}`, problem: '' });
  const read = module.readShareQuery(new URL(made.link).search);
  assert.deepEqual([read.seed, read.flags, read.music, read.colour, read.generator, read.notes, read.seedNote,
                    read.flagsNote], ['42', 'JYHGV', true, 9, cases.generator, [], '', '']);
  const bad = module.readShareQuery('?seed=x&flags=jyhgv&music=maybe&colour=99&version=' + cases.generator);
  assert.deepEqual([bad.seed, bad.flags, bad.music, bad.colour], [null, 'CX0UN', null, null]);
  assert.equal(bad.notes.length, 2);
  assert.match(bad.seedNote, /the link's seed "x" was left out/);
  assert.equal(bad.flagsNote, 'In the link, "jyhgv" is read as CX0UN: codes are upper case.');
  assert.equal(bad.intendedFlags, 'JYHGV');
  // No link of what would not generate, nor of a text read as another code.
  for (const [seed, flags] of [['12a', 'JYHGV'], ['42', 'JYHGV\u200b'], ['42', 'a/b']]) {
    const refused = module.shareLink('http://127.0.0.1:8080/', seed, flags, false, 0);
    assert.equal(refused.link, '', seed + ' ' + flags);
    assert.notEqual(refused.problem, '', seed + ' ' + flags);
  }
  assert.deepEqual(module.flagsAdvice('jyhgv', 'CX0UN'),
                   { note: '"jyhgv" is read as CX0UN: codes are upper case.', intended: 'JYHGV' });
  assert.deepEqual(module.readFlagsText('0CX0UN'), { code: 'CX0UN', canonical: false, intended: 'CX0UN' });
});

// The notes are the native reader's, word for word: the version a link was
// made for (another, or none), a hash its seed and flags do not give, keys
// in another case or given twice.
test('a link says what its version, hash and keys mean, as the native reader says it', () => {
  assert.ok(cases.links.length >= 5);
  for (const c of cases.links) {
    const read = module.readShareQuery(c.query);
    assert.deepEqual([read.seed, read.flags, read.notes], [c.seed, c.flags, c.notes], c.query);
  }
  assert.ok(cases.links.slice(1).every((c) => c.notes.length > 0), 'every link but the first has a note');
});

test('a patch made by another generator is applied, not verified, with why and what to do', () => {
  const p = cases.laterPatch;
  const applied = module.applyPatch(image(p.image), 'mine.nes', image(p.file), 'later.bps');
  assert.equal(applied.verdict, 'unchecked', applied.check);
  assert.equal(applied.outputName, 'later (not verified).nes');
  assert.ok(applied.check.startsWith(`Not verified: ${p.reason}. `), applied.check);
  assert.deepEqual(applied.hashSymbols, []);
});

test('a second generation in the same module gives the same bytes', () => {
  const c = cases.golden[0];
  const first = module.generate(image(c.file), 'game.nes', c.seed, c.flags, c.music, c.colour);
  const again = module.generate(image(c.file), 'game.nes', c.seed, c.flags, c.music, c.colour);
  assert.equal(sha256(again.bytes), sha256(first.bytes));
});

test('refused images give the native message and reason', () => {
  assert.ok(cases.refused.length > 0);
  for (const bad of cases.refused) {
    const r = module.generate(image(bad.file), 'game.nes', '42', '0', false, 0);
    assert.equal(r.ok, false, bad.file);
    assert.equal(r.bytes, null, bad.file);
    assert.equal(r.message, bad.message, bad.file);
    assert.equal(r.reason, bad.reason, bad.file);
    assert.ok(r.reason.includes(bad.saying), `${bad.file}: ${r.reason}`);
    assert.equal(r.pathAccepted, true, bad.file);
  }
});

test('the file name and the seed are checked as the window checks them', () => {
  const good = image(cases.golden[0].file);
  const rows = [
    // name, seed, ok, message, pathAccepted, output name or reason piece
    ['', '42', false, 'Please select a file.', false],
    ['.ne', '42', false, 'Please select a file.', false],
    ['game.NES', '42', false, kOnlyNes, false],
    ['game.nes.zip', '42', false, kOnlyNes, false],
    ['game.nes', ' \t42 \n', true, null, true, 'game_42_0.nes'],
    ['game.nes', '007', true, null, true, 'game_7_0.nes'],
    ['my.game.nes', '42', true, null, true, 'my.game_42_0.nes'],
    ['game.nes', '', false, kBadSeed, true],
    ['game.nes', '4 2', false, kBadSeed, true],
    ['game.nes', '-5', false, kBadSeed, true],
    ['game.nes', '+5', false, kBadSeed, true],
    ['game.nes', '4.0', false, kBadSeed, true],
    ['game.nes', '9223372036854775808', false, kBadSeed, true, '9223372036854775807'],
  ];
  for (const [name, seed, ok, message, pathAccepted, detail] of rows) {
    const r = module.generate(good, name, seed, '0', false, 0);
    const what = `${JSON.stringify(name)} seed ${JSON.stringify(seed)}`;
    assert.equal(r.ok, ok, `${what}: ${r.message}`);
    assert.equal(r.pathAccepted, pathAccepted, what);
    if (message) assert.equal(r.message, message, what);
    if (ok) assert.equal(r.outputName, detail, what);
    else if (detail) assert.ok(r.reason.includes(detail), `${what}: ${r.reason}`);
  }
});

test('a flags text that could name another file is refused before the image is read', () => {
  const good = image(cases.golden[0].file);
  for (const flags of ['0 /../g', '0 /../../escaped', '0 \\x', '0 \tx']) {
    const r = module.generate(good, 'g.nes', '1', flags, false, 0);
    assert.equal(r.ok, false, JSON.stringify(flags));
    assert.equal(r.message, module.texts().badFlags, JSON.stringify(flags));
    assert.equal(r.pathAccepted, false, JSON.stringify(flags));
    assert.equal(r.bytes, null, JSON.stringify(flags));
  }
});

test('a file too large to be read is refused after the name and seed checks', () => {
  const limit = module.texts().largestImageFile;
  assert.equal(module.largeFileReason('game.nes', limit), '');
  const reason = module.largeFileReason('game.nes', limit + 1);
  assert.equal(reason, 'game.nes is far larger than a game image.');
  const box = new module.FlagsBox();
  const rows = [
    // name, seed, message, pathAccepted, reason
    ['game.nes', '42', kUnexpected, true, reason],
    ['game.zip', '42', kOnlyNes, false, ''],
    ['game.nes', 'x', kBadSeed, true, 'A seed is digits only: no sign, point, letter or inner blank.'],
  ];
  for (const [name, seed, message, pathAccepted, why] of rows) {
    const r = box.refuseFile(name, seed, reason);
    assert.equal(r.ok, false);
    assert.equal(r.message, message, name + ' ' + seed);
    assert.equal(r.pathAccepted, pathAccepted, name + ' ' + seed);
    assert.equal(r.reason, why, name + ' ' + seed);
  }
  box.delete();
});

test('the flags box decodes, re-encodes and enables as the window does', () => {
  const ticked = (state) => Object.keys(state.boxes).filter((n) => state.boxes[n].ticked).sort();
  const typed = (box, text) => {
    box.setFocused(true);
    box.setFlagsText(text);
    const whileFocused = box.state();
    box.setFocused(false);
    return { whileFocused, after: box.state() };
  };

  const rows = [
    // typed text, flags text after leaving the box, ticked switches (null: not checked)
    ['JYHGV', 'JYHGV', null],
    ['  JYHGV  extra', 'JYHGV', null],
    ['jyhgv', 'CX0UN', null],
    ['O', '!', ['shuffleCastleItems', 'shuffleWarpZones']],
    ['10', '10', ['hammerBros', 'shuffleToadHouses']],
    ['1', '1', ['lostLevels']],
    ['9ZLDS', '9ZLDS', ['hammerLevels']],
  ];
  for (const [text, flags, switches] of rows) {
    const box = new module.FlagsBox();
    const { whileFocused, after } = typed(box, text);
    assert.equal(ticked(whileFocused).length, 0, `${text}: nothing decoded while the box has the focus`);
    assert.equal(after.flags, flags, text);
    if (switches) assert.deepEqual(ticked(after), switches, text);
    box.delete();
  }

  const box = new module.FlagsBox();
  let s = box.state();
  assert.equal(s.flags, '0');
  assert.match(s.noOptionNote, /the game will be nearly unchanged: try Tournament/);
  assert.equal(s.boxes.lostLevels.enabled, false);
  assert.equal(s.boxes.shuffleWorld8Ships.enabled, false);
  box.setTicked('shuffleRegularStages', true);
  box.setTicked('lostLevels', true);
  assert.equal(box.state().flags, 'SH');
  box.setTicked('shuffleRegularStages', false);  // clears and disables the lost levels again
  s = box.state();
  assert.equal(s.flags, '0');
  assert.deepEqual([s.boxes.lostLevels.ticked, s.boxes.lostLevels.enabled], [false, false]);
  box.setTicked('changeMusic', true);  // music is not in the code
  s = box.state();
  assert.equal(s.flags, '0');
  assert.equal(s.music, true);
  box.tournament();
  s = box.state();
  assert.equal(s.flags, 'JYHGV');
  assert.equal(ticked(s).length, 24);  // 23 switches and music
  assert.equal(s.boxes.shuffleWarpZones.ticked, false);
  box.delete();
});

test('a generation uses the flags box as it stands, text and switches', () => {
  // With only the lost levels and regular stages ticked the code is SH; the
  // text 0SH decodes to the same switches, so it stays as typed and names
  // the output, as in the window.
  const box = new module.FlagsBox();
  box.setTicked('shuffleRegularStages', true);
  box.setTicked('lostLevels', true);
  box.setFocused(true);
  box.setFlagsText('0SH');
  box.setFocused(false);
  assert.equal(box.state().flags, '0SH');
  const r = box.generate(image(cases.golden[0].file), 'game.nes', '42', 0);
  assert.equal(r.ok, true, r.reason);
  assert.equal(r.outputName, 'game_42_0SH.nes');
  box.delete();

  // The music box and the colour make the golden game the flags text alone makes.
  const c = cases.golden.find((g) => g.music);
  const musical = new module.FlagsBox();
  musical.setTicked('changeMusic', true);
  musical.setFlagsText(c.flags);
  const made = musical.generate(image(c.file), 'game.nes', c.seed, c.colour);
  assert.equal(sha256(made.bytes), c.digest);
  musical.delete();
});

test('the window texts come with the module', () => {
  const t = module.texts();
  assert.equal(t.title, 'Brimvale Randomizer v1.1.1');
  assert.deepEqual(t.pages.map((p) => p.title), ['Stages', 'Enemies', 'Items', 'Miscellaneous']);
  const boxes = t.pages.flatMap((p) => p.boxes);
  // The 24 switches, music and the spoiler log box, as in the window.
  assert.equal(boxes.length, 26);
  assert.equal(new Set(boxes.map((b) => b.name)).size, 26);
  assert.equal(boxes.find((b) => b.name === 'writeSpoiler').caption, 'Write spoiler log');
  assert.ok(boxes.every((b) => b.caption.length > 0 && b.toolTip.length > 0));
  assert.equal(boxes.find((b) => b.name === 'changeMusic').caption, 'Randomize Music');
  assert.ok(boxes.find((b) => b.name === 'hammerLocks').toolTip.endsWith('instead of beating '));
  assert.equal(t.colours.length, 11);
  assert.equal(t.colours[10], 'Random');
});

test('the presets come with the module, each code ticking what the window\'s list ticks', () => {
  const t = module.texts();
  assert.deepEqual(t.presets.map((p) => p.name),
                   ['Tournament', 'Everything', 'Levels only', 'Items and enemies only']);
  assert.equal(t.presets[0].flags, 'JYHGV');
  assert.equal(t.presets[1].flags, 'JYHHB');
  const ticked = (state) => Object.keys(state.boxes).filter((n) => state.boxes[n].ticked).sort();
  const expected = {
    'Levels only': ['hammerLevels', 'lostLevels', 'shuffleCastles', 'shuffleFortresses', 'shuffleRegularStages',
                    'shuffleToadHouses', 'shuffleWorld8Ships', 'shuffleWorldOrder'],
    'Items and enemies only': ['anchorSwap', 'hammerBros', 'koopaKidHP', 'koopaQuake', 'randomizeEnemies',
                               'randomizeItemBlocks', 'randomizeNGamePrizes', 'shuffleCastleItems',
                               'shuffleHammerBrosItems', 'shuffleNGame', 'warpless'],
  };
  for (const preset of t.presets) {
    assert.ok(preset.description.length > 0 && !preset.description.includes('\n'), preset.name);
    const box = new module.FlagsBox();
    box.setFlagsText(preset.flags);
    const s = box.state();
    assert.equal(s.flags, preset.flags, preset.name);
    if (expected[preset.name]) assert.deepEqual(ticked(s), expected[preset.name], preset.name);
    box.delete();
  }
});

test('the seed proposal is the window\'s', () => {
  // The first draw of MT19937-64 seeded with 5489 is 14514284786278117030.
  assert.equal(module.proposeSeed(5489, ''), '786278117030');
  assert.equal(module.proposeSeed(1700000000.9, ''), module.proposeSeed(1700000000, ''));
  assert.match(module.proposeSeed(Date.now() / 1000, ''), /^[0-9]{1,12}$/);
  // Never the seed shown: pressed again within the same second, another one.
  const first = module.proposeSeed(5489, '');
  const second = module.proposeSeed(5489, first);
  assert.notEqual(second, first);
  assert.equal(module.proposeSeed(5489, second), first);
});

test('a survey session gives the same counts in any chunks, and refuses what the command line refuses', () => {
  const c = cases.golden[0];
  const survey = (chunk) => {
    const session = new module.SurveySession(image(c.file), 'game.nes', c.flags, c.music, c.colour, '40', '30',
                                             10000, 'https://example.test/page/');
    assert.equal(session.refusal().message, '');
    while (!session.finished()) session.advance(chunk);
    const out = { done: session.done(), json: session.json(), csv: session.csv(), name: session.fileName('.json'),
                  summary: session.summary(), picture: session.itemPicture(module.itemChoices()[0].item),
                  routes: session.routesHtml('https://page.invalid/'),
                  examples: session.routeExamples(1, 99, 'https://page.invalid/'),

                  link: session.seedLink('41') };
    session.delete();
    return out;
  };
  const whole = survey(1000);
  assert.equal(whole.done, 30);
  const options = (c.music ? '_music' : '') + (Number(c.colour) !== 0 ? `_colour${c.colour}` : '');
  assert.equal(whole.name, `game_survey_${c.flags}${options}_40-69.json`);
  assert.equal(JSON.parse(whole.json).games, 30);
  assert.equal(JSON.parse(whole.json).lastSeed, '69');
  assert.ok(whole.csv.startsWith('subject,where,world,games,'));
  assert.ok(whole.summary.length > 0 && whole.picture.length > 0);
  // The ways through: the shaded table, and the games where World 1 takes 99 levels or fewer.
  assert.ok(whole.routes.includes('<table class="odds routes"'), whole.routes);
  assert.ok(whole.examples.includes('World 1 takes 99 levels or fewer'), whole.examples);
  assert.equal(JSON.parse(whole.json).routes.worlds.length, 8);
  // The survey names the image as a generation's note does.
  const note = module.generate(image(c.file), 'game.nes', c.seed, c.flags, c.music, c.colour).notes[0];
  assert.ok(whole.summary.includes(note.replace(/^This/, 'this').replace(/\.$/, '')), whole.summary);
  assert.equal(JSON.parse(whole.json).image.fileCrc32, note.match(/CRC-32 ([0-9A-F]{8})/)[1]);
  assert.deepEqual(survey(7), whole);
  // An example's link is the page's share link of its game.
  assert.equal(whole.link, module.shareLink('https://example.test/page/', '41', c.flags, c.music, c.colour).link);

  // Stopped (the page's cancel), the games made are the survey, named after them.
  const stopped = new module.SurveySession(image(c.file), 'game.nes', c.flags, c.music, c.colour, '40', '30', 10000,
                                           '');
  stopped.advance(4);
  stopped.stop();
  assert.equal(stopped.finished(), true);
  assert.equal(JSON.parse(stopped.json()).games, 5);
  assert.equal(stopped.fileName('.json'), `game_survey_${c.flags}${options}_40-44.json`);
  stopped.delete();

  const choices = module.itemChoices();
  assert.ok(choices.length > 5 && choices.every(({ item, name }) => Number.isInteger(item) && name.length > 0));

  const bad = image(cases.refused[0].file);
  const rows = [
    // image, name, seed, count, message piece, reason piece (the page's limit named)
    [image(c.file), 'game.txt', '1', '10', 'only patch .nes files', ''],
    [image(c.file), 'game.nes', '12a', '10', 'seed is an integer', ''],
    [image(c.file), 'game.nes', '1', '0', '', 'It must be a whole number of games from 1 to 10000, not "0".'],
    [image(c.file), 'game.nes', '1', 'ten', '', 'from 1 to 10000'],
    [image(c.file), 'game.nes', '1', '10001', '', 'A survey runs at most 10000 games'],
    [image(c.file), 'game.nes', '9223372036854775807', '2', '', 'The last seed'],
    [bad, 'game.nes', '1', '10', cases.refused[0].message, ''],
  ];
  for (const [bytes, name, seed, count, message, reason] of rows) {
    const session = new module.SurveySession(bytes, name, 'JYHGV', false, 0, seed, count, 10000, '');
    const refused = session.refusal();
    assert.ok(refused.message.length > 0, `${name} ${seed} ${count}`);
    assert.ok(refused.message.includes(message), `${name} ${seed} ${count}: ${refused.message}`);
    assert.ok(refused.reason.includes(reason), `${name} ${seed} ${count}: ${refused.reason}`);
    assert.equal(session.finished(), true);
    assert.equal(session.json(), '');
    session.delete();
  }
});

test('the module derives a race and today\'s game as the native build does', async () => {
  // The documented key, commitment and seeds (the native RaceSeal tests pin
  // the same), with the digests from Node's WebCrypto as the page takes the
  // browser's.
  const digest = async (text) =>
    new Uint8Array(await globalThis.crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
  const digests = (key) => Promise.all(module.raceDigestTexts(key).map(digest));
  const date = '2026-12-13';
  assert.equal(module.todaysText(date), 'Brimvale Randomizer today 2026-12-13');
  assert.deepEqual({ ...module.todaysGame(date, await digest(module.todaysText(date))) },
                   { seed: '4388527226903022384', flags: 'JYHGV', music: false, colour: 0 });
  assert.equal(module.todaysText('2026-02-30'), null);
  assert.equal(module.todaysGame('2026-02-30', await digest('')), null);
  const box = new module.FlagsBox();
  box.tournament();
  const drawn = module.raceKeyDrawn(Uint8Array.from({ length: 22 }, (_, i) => i));
  const key = module.raceKeyText(drawn, await digest(drawn));
  assert.equal(key, '0123-4567-89AB-CDEF-GHJK-MNE5');
  const race = box.makeRace(image('fixture-1.nes'), 'game.nes', 0, key, await digests(key));
  assert.equal(race.ok, true, race.reason);
  assert.equal(race.key, key);
  assert.equal(race.commitment, createHash('sha256').update(race.key).digest('hex'));
  assert.equal(race.patchName, 'game_race-2bb25fe0_JYHGV.bps');
  const opened = box.openRace(image('fixture-1.nes'), 'game.nes', race.key, await digests(race.key), race.patch,
                              race.patchName, 0);
  assert.equal(opened.ok, true, opened.reason);
  assert.equal(opened.seed, '2509282779064733409');
  const typo = race.key.replace('5', '6');
  const wrong = box.openRace(image('fixture-1.nes'), 'game.nes', typo, await digests(typo), race.patch, 'x.bps', 0);
  assert.equal(wrong.ok, false);
  assert.equal(wrong.message, 'The key is refused.');
  // Without the digests the module computes none of its own.
  const none = box.openRace(image('fixture-1.nes'), 'game.nes', race.key, [], race.patch, race.patchName, 0);
  assert.equal(none.ok, false);
  assert.equal(none.message, kUnexpected);
  assert.equal(none.reason, 'The key\'s SHA-256 digests were not given.');
  box.delete();
});
