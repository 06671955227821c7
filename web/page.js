// The browser page over the generator module (brimvale.js / brimvale.wasm).
// The module holds every rule: the flags box and check boxes, the seed and
// file name checks, the generation and its messages. This file only shows
// its state, hands it the player's input, and saves the result.
'use strict';

(function () {
  const SETTINGS_KEY = 'brimvale.settings';  // the flags text, music, spoiler and colour, never the image
  const $ = (id) => document.getElementById(id);

  // What tests and the figures read: when the module was ready, and the last
  // generation with its time.
  const status = { readyMs: null, lastResult: null, lastGenerationMs: null, lastMapsMs: null };
  window.brimvalePage = status;

  let module = null;
  let box = null;
  let texts = null;
  let chosenFile = null;
  let patchFile = null;
  let raceFile = null;
  const downloadUrls = [];

  // The storage is read and written by the module, as the window's settings file is.
  function loadSettings() {
    try {
      return module.storedSettings(window.localStorage.getItem(SETTINGS_KEY) || '');
    } catch (e) {
      // No storage (a private window, or storage switched off): start afresh.
    }
    return null;
  }

  function saveSettings(state) {
    try {
      window.localStorage.setItem(SETTINGS_KEY, module.settingsToStore(state.flags, state.music, state.spoiler,
                                                                       colour()));
    } catch (e) {
      // Not being able to remember the options never stops a generation.
    }
  }

  function setText(id, value) {
    $(id).textContent = value;
  }

  function colour() {
    return $('startTunic').selectedIndex;
  }

  // --- the controls -------------------------------------------------------

  function buildControls() {
    document.title = texts.title;
    setText('title', texts.title);
    setText('fileLabel', texts.fileLabel);
    setText('button1', texts.selectRomButton);
    setText('seedLabel', texts.seedLabel);
    setText('button2', texts.newSeedButton);
    setText('colourLabel', texts.colourLabel);
    setText('flagsLabel', texts.flagsLabel);
    setText('button3', texts.generateButton);
    setText('tourneyButton', texts.tournamentButton);

    const colours = $('startTunic');
    texts.colours.forEach((name, index) => {
      const option = document.createElement('option');
      option.value = String(index);
      option.textContent = name;
      colours.appendChild(option);
    });
    colours.selectedIndex = 0;
    giveTip(colours, texts.colourToolTip, $('startTunicTip'));
    giveTip($('tourneyButton'), texts.tournamentToolTip, $('tourneyTip'));

    const tabs = $('tabs');
    const pages = $('pages');
    texts.pages.forEach((page, index) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.id = 'tab-' + page.name;
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-controls', page.name);
      tab.textContent = page.title;
      tab.addEventListener('click', () => showPage(index, false));
      tab.addEventListener('keydown', (event) => tabKey(event, index));
      tabs.appendChild(tab);

      const panel = document.createElement('div');
      panel.id = page.name;
      panel.className = 'page';
      panel.setAttribute('role', 'tabpanel');
      panel.setAttribute('aria-labelledby', tab.id);
      const columns = [document.createElement('div'), document.createElement('div')];
      columns.forEach((c) => { c.className = 'column'; panel.appendChild(c); });
      page.boxes.forEach((b) => {
        const label = document.createElement('label');
        label.className = 'check';
        const input = document.createElement('input');
        input.type = 'checkbox';
        input.id = b.name;
        input.addEventListener('change', () => {
          flagsAdvice = null;
          box.setTicked(b.name, input.checked);
          render();
        });
        label.appendChild(input);
        label.appendChild(document.createTextNode(' ' + b.caption));
        const tip = document.createElement('span');
        tip.id = b.name + 'Tip';
        tip.className = 'visually-hidden';
        panel.appendChild(tip);
        columns[b.column].appendChild(label);
        giveTip(input, b.toolTip, tip, label);
      });
      pages.appendChild(panel);
    });
    showPage(0, false);
  }

  // A tool tip: shown on hover by the browser, read out with the control,
  // and shown in the hint line while the control has the focus or the mouse.
  function giveTip(control, tip, tipElement, area) {
    const hover = area || control;
    hover.title = tip;
    tipElement.textContent = tip;
    control.setAttribute('aria-describedby', tipElement.id);
    const show = () => setText('hint', tip);
    const hide = () => setText('hint', '');
    control.addEventListener('focus', show);
    control.addEventListener('blur', hide);
    hover.addEventListener('mouseenter', show);
    hover.addEventListener('mouseleave', () => {
      if (document.activeElement !== control) hide();
    });
  }

  function showPage(index, focus) {
    const tabs = Array.from($('tabs').children);
    tabs.forEach((tab, i) => {
      const selected = i === index;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      $(tab.getAttribute('aria-controls')).hidden = !selected;
    });
    if (focus) tabs[index].focus();
  }

  function tabKey(event, index) {
    const count = texts.pages.length;
    const moves = { ArrowRight: index + 1, ArrowLeft: index - 1 + count, Home: 0, End: count - 1 };
    if (event.key in moves) {
      event.preventDefault();
      showPage(moves[event.key] % count, true);
    }
  }

  // Shows the box's state: ticked and enabled boxes, music and the text.
  function render() {
    const state = box.state();
    for (const name of Object.keys(state.boxes)) {
      const input = $(name);
      if (!input) continue;
      input.checked = state.boxes[name].ticked;
      input.disabled = !state.boxes[name].enabled;
    }
    const flags = $('flagNumber');
    if (flags.value !== state.flags) flags.value = state.flags;
    showFlagsNote(state);
    showPresetNote(state);
    updateShareLink(state);
    return state;
  }

  // Beside the flags box: that a typed or linked text was read as another
  // code, with the code most likely meant in one click (until the box
  // changes again); else that no option is ticked.
  let flagsAdvice = null;  // {note, intended}
  function showFlagsNote(state) {
    const note = flagsAdvice ? flagsAdvice.note : '';
    setText('flagsNote', note || state.noOptionNote);
    $('flagsNote').classList.toggle('advice', Boolean(note));
    const use = $('useFlags');
    use.hidden = !note || !flagsAdvice.intended || flagsAdvice.intended === state.flags;
    if (!use.hidden) setText('useFlags', 'Use ' + flagsAdvice.intended);
  }

  // The flags text set as a freshly opened page reads it: from all clear,
  // so that the switches are those of the code whatever was ticked before.
  function setCode(code) {
    box.setFocused(false);
    box.setFlagsText('0');
    box.setFlagsText(code);
  }

  function useIntendedFlags() {
    setCode(flagsAdvice.intended);
    flagsAdvice = null;
    render();
    $('flagNumber').focus();
  }

  // The link of the settings shown, or why there is none: no link is made
  // of a value that would not generate, nor of flags read as another code.
  let shareProblem = '';
  function updateShareLink(state) {
    const s = state || box.state();
    const here = window.location.origin + window.location.pathname;
    const made = module.shareLink(here, $('seed').value, s.flags, s.music, colour());
    shareProblem = made.problem;
    if ($('shareLink').value !== made.link) {
      $('shareLink').value = made.link;
      setText('copyLink', 'Copy link');  // "Link copied" was another link
    }
    if ($('shareNote').textContent !== shareProblem) setText('shareNote', shareProblem);
  }

  function proposeSeed() {
    $('seed').value = module.proposeSeed(Date.now() / 1000, $('seed').value);
    updateShareLink();
  }

  // Files chosen or dropped: a .bps is a patch to apply, anything else the image.
  function chooseFiles(files) {
    let newImage = false;
    for (const file of Array.from(files || [])) {
      if (/\.bps$/i.test(file.name)) {
        patchFile = file;
      } else {
        chosenFile = file;
        newImage = true;
      }
    }
    // A refusal said before this image was chosen is of no use any more.
    if (newImage && $('outcome').classList.contains('refused')) $('outcome').hidden = true;
    setText('fileName', chosenFile ? chosenFile.name : 'No file chosen');
    setText('patchName', patchFile ? patchFile.name : '');
    $('patchRow').hidden = !patchFile;
  }

  // --- the presets --------------------------------------------------------

  // One button per preset with its description beside it (and read with
  // it); pressing it sets the preset's code as typing it into the flags box
  // would, and says so in a status line until the flags change.
  let chosenPreset = null;
  function buildPresets() {
    setText('presetsLegend', texts.presetsPlaceholder);
    $('presetField').title = texts.presetsToolTip;
    const list = $('presetList');
    texts.presets.forEach((preset, index) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.id = 'preset-' + index;
      button.textContent = preset.name;
      const about = document.createElement('span');
      about.id = button.id + '-about';
      about.className = 'note';
      about.textContent = preset.description;
      button.setAttribute('aria-describedby', about.id);
      button.addEventListener('click', () => usePreset(preset));
      item.appendChild(button);
      item.appendChild(about);
      list.appendChild(item);
    });
  }

  function usePreset(preset) {
    flagsAdvice = null;
    box.setFocused(false);
    box.setFlagsText(preset.flags);
    chosenPreset = preset;
    render();
  }

  // The status line names the preset while the flags are still its code.
  function showPresetNote(state) {
    if (chosenPreset && state.flags !== chosenPreset.flags) chosenPreset = null;
    const note = chosenPreset ? 'Flags set to ' + chosenPreset.flags + ': ' + chosenPreset.name + '.' : '';
    if ($('presetNote').textContent !== note) setText('presetNote', note);
  }

  // --- the outcome --------------------------------------------------------

  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    downloadUrls.push(url);
    const link = $('downloadLink');
    link.href = url;
    link.download = name;
    link.textContent = 'Download ' + name + ' again';
    $('outcomeDownload').hidden = false;
    link.click();
  }

  // The outcome where the eye is: its top (the hash first after a success)
  // scrolled into the window when it is not wholly there.
  function bringOutcomeIntoView() {
    const outcome = $('outcome');
    const box = outcome.getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight) outcome.scrollIntoView({ block: 'start' });
  }

  function showOutcome(result) {
    while (downloadUrls.length > 0) URL.revokeObjectURL(downloadUrls.pop());
    $('outcomeDownload').hidden = true;
    const outcome = $('outcome');
    outcome.hidden = false;
    outcome.className = 'outcome ' + (result.ok ? 'success' : 'refused');
    outcome.setAttribute('role', result.ok ? 'status' : 'alert');
    setText('outcomeCaption', result.caption);
    setText('outcomeMessage', result.message);
    setText('outcomeReason', result.reason);
    showRecord(result);
  }

  // The six hash symbols (with their pictures when the image is the known
  // cartridge), notes on the image, and the patch and spoiler downloads.
  function showRecord(result) {
    const symbols = $('hashSymbols');
    symbols.textContent = '';
    const hash = Array.isArray(result.hashSymbols) ? result.hashSymbols : [];
    hash.forEach((symbol) => {
      const item = document.createElement('li');
      if (symbol.picture) {
        const canvas = document.createElement('canvas');
        canvas.width = symbol.side;
        canvas.height = symbol.side;
        canvas.setAttribute('aria-hidden', 'true');
        const picture = canvas.getContext('2d').createImageData(symbol.side, symbol.side);
        picture.data.set(symbol.picture);
        canvas.getContext('2d').putImageData(picture, 0, 0);
        item.appendChild(canvas);
      }
      const name = document.createElement('span');
      name.textContent = symbol.name;
      item.appendChild(name);
      symbols.appendChild(item);
    });
    setText('notes', (result.notes || []).join('\n'));
    const offer = (id, content, name) => {
      const link = $(id);
      link.hidden = !content;
      if (content) {
        const url = URL.createObjectURL(new Blob([content], { type: 'application/octet-stream' }));
        downloadUrls.push(url);
        link.href = url;
        link.download = name;
        link.textContent = 'Download ' + name;
      }
    };
    offer('patchLink', result.patch, result.patchName);
    const base = result.outputName.replace(/\.nes$/, '');
    offer('spoilerLink', result.spoiler, base + '.spoiler.txt');
    offer('spoilerJsonLink', result.spoilerJson, base + '.spoiler.json');
    offer('spoilerHtmlLink', result.spoilerHtml, base + '.spoiler.html');
    showMaps(result);
    setText('resultSeed', result.seed || '');
    setText('resultFlags', result.flags || '');
    // Each world's fewest levels, beside the hash, as the module says them.
    const routes = result.fewestLevelsLine || '';
    setText('resultRoutes', routes);
    $('resultRoutes').hidden = !routes;
    $('resultRoutesCaption').hidden = !routes;
    $('record').hidden = hash.length === 0 && !result.spoiler && !result.patch;
  }

  // --- the spoiler's maps: one world at a time, chosen by tabs ---------------

  let mapWorlds = [];
  const mapUrls = [];

  // An SVG of the module's as a node of this page, or null.
  function svgNode(text) {
    const parsed = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
    return parsed.nodeName === 'svg' ? document.importNode(parsed, true) : null;
  }

  // A world's SVG as a node of this page. The page allows no data: image and
  // no style attribute, so the screens' picture goes through a blob: URL of
  // its own bytes and the width (in map units) through the CSS object model.
  function mapNode(world) {
    let svg = world.svg.replace(/ style="[^"]*"/, '');
    svg = svg.replace(/href="data:image\/png;base64,([A-Za-z0-9+/=]*)"/g, (whole, base64) => {
      const binary = atob(base64);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      mapUrls.push(url);
      return 'href="' + url + '"';
    });
    const node = svgNode(svg);
    if (node) node.style.setProperty('--map-width', String(node.viewBox.baseVal.width));
    return node;
  }

  // How each kind of line beside a map is shown: the lists, their headings
  // and their order come with the world, as the HTML spoiler lays them out.
  const mapLines = {
    legend(line, [symbol, text]) {
      const picture = svgNode(symbol);
      if (picture) line.appendChild(picture);
      line.appendChild(document.createTextNode(text));
    },
    level(line, [label, rest]) {
      const name = document.createElement('b');
      name.textContent = label;
      line.appendChild(name);
      line.appendChild(document.createTextNode(rest));
    },
    pipe(line, [colour, text]) {
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = colour;
      line.appendChild(swatch);
      line.appendChild(document.createTextNode(text));
    },
    plain(line, [, text]) { line.textContent = text; },
  };

  function mapList(side, { heading, kind, lines }) {
    const column = document.createElement('div');
    if (kind === 'legend') column.className = 'map-legend';
    const title = document.createElement('h3');
    title.textContent = heading;
    const list = document.createElement('ul');
    lines.forEach((pair) => {
      const line = document.createElement('li');
      mapLines[kind](line, pair);
      list.appendChild(line);
    });
    column.appendChild(title);
    column.appendChild(list);
    side.appendChild(column);
  }

  function showWorld(index, focus) {
    const tabs = Array.from($('mapTabs').children);
    tabs.forEach((tab, i) => {
      tab.setAttribute('aria-selected', String(i === index));
      tab.tabIndex = i === index ? 0 : -1;
    });
    while (mapUrls.length > 0) URL.revokeObjectURL(mapUrls.pop());
    const world = mapWorlds[index];
    const panel = $('mapPanel');
    panel.textContent = '';
    panel.setAttribute('aria-labelledby', tabs[index].id);
    if (world.whyPlain) {
      const why = document.createElement('p');
      why.className = 'reason';
      why.textContent = world.whyPlain;
      panel.appendChild(why);
    }
    const frame = document.createElement('div');
    frame.className = 'map-frame';
    frame.tabIndex = 0;
    frame.setAttribute('role', 'group');
    frame.setAttribute('aria-label', world.frameLabel);
    const node = mapNode(world);
    if (node) frame.appendChild(node);
    panel.appendChild(frame);
    const side = document.createElement('div');
    side.className = 'map-side';
    world.lists.forEach((list) => mapList(side, list));
    panel.appendChild(side);
    if (focus) tabs[index].focus();
  }

  function mapTabKey(event, index) {
    const count = mapWorlds.length;
    const moves = { ArrowRight: index + 1, ArrowLeft: index - 1 + count, Home: 0, End: count - 1 };
    if (event.key in moves) {
      event.preventDefault();
      showWorld(moves[event.key] % count, true);
    }
  }

  // The maps of a generation with the spoiler box ticked; none otherwise.
  function showMaps(result) {
    mapWorlds = Array.isArray(result.spoilerMaps) ? result.spoilerMaps : [];
    status.lastMapsMs = typeof result.spoilerMapsMs === 'number' ? result.spoilerMapsMs : null;
    const tabs = $('mapTabs');
    tabs.textContent = '';
    $('mapPanel').textContent = '';
    while (mapUrls.length > 0) URL.revokeObjectURL(mapUrls.pop());
    $('maps').hidden = mapWorlds.length === 0;
    mapWorlds.forEach((world, index) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.id = 'map-tab-' + world.world;
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-controls', 'mapPanel');
      tab.textContent = 'World ' + world.world;
      tab.addEventListener('click', () => showWorld(index, false));
      tab.addEventListener('keydown', (event) => mapTabKey(event, index));
      tabs.appendChild(tab);
    });
    if (mapWorlds.length > 0) showWorld(0, false);
  }
  // The page's test shows maps of its own, drawn ones among them, and times
  // the drawing of an image's eight maps.
  status.showMaps = showMaps;
  status.mapDrawingMs = (bytes) => module.mapDrawingMs(bytes);
  // The survey (survey-view.js) takes the form's image and settings as Generate would.
  status.surveyInput = () => ({ file: chosenFile, seed: $('seed').value, flags: $('flagNumber').value,
                                music: box.state().music, colour: colour() });

  function refusal(message, reason) {
    return { ok: false, pathAccepted: false, caption: texts.caption, message, reason, outputName: '',
             bytes: null, hashSymbols: [], notes: [], spoiler: null, spoilerJson: null, spoilerHtml: null,
             spoilerMaps: null, patch: null, patchName: '' };
  }

  // The file's bytes, or the reason they cannot be had.
  async function readFile(file) {
    if (!file) return { bytes: new Uint8Array(0), reason: '' };
    const tooLarge = module.largeFileReason(file.name, file.size);
    if (tooLarge) return { bytes: null, reason: tooLarge };
    try {
      return { bytes: new Uint8Array(await file.arrayBuffer()), reason: '' };
    } catch (e) {
      // Moved or deleted since it was chosen.
      return { bytes: null, reason: 'The file ' + file.name + ' cannot be read: ' + e.message };
    }
  }

  // Runs work with the button held down: any fault becomes the unexpected
  // error's message, and the keyboard focus goes back to the button.
  async function whileBusy(buttonId, work) {
    const button = $(buttonId);
    button.disabled = true;
    try {
      await work();
    } catch (e) {
      showOutcome(refusal(texts.unexpectedError, String(e)));
    } finally {
      button.disabled = false;
      button.focus({ preventScroll: true });  // the outcome stays in view
    }
  }

  function generate() {
    return whileBusy('button3', async () => {
      const name = chosenFile ? chosenFile.name : '';
      const seed = $('seed').value;
      const file = await readFile(chosenFile);
      let result;
      let ms = null;
      if (file.bytes) {
        const t0 = performance.now();
        result = box.generate(file.bytes, name, seed, colour());
        ms = performance.now() - t0;
      } else {
        result = box.refuseFile(name, seed, file.reason);
      }
      if (result.pathAccepted) saveSettings(box.state());
      status.lastResult = {
        ok: result.ok, message: result.message, reason: result.reason, outputName: result.outputName,
        hash: result.hashSymbols.map((symbol) => symbol.name).join(', '), patchName: result.patchName,
      };
      status.lastGenerationMs = ms;
      showOutcome(result);
      if (result.ok) download(result.bytes, result.outputName);
      bringOutcomeIntoView();
    });
  }

  // A received patch on the chosen image: the output under the name the
  // patch's settings give, those settings and their hash, and whether this
  // version makes the same game from them.
  function applyPatch() {
    return whileBusy('applyButton', async () => {
      let result;
      const image = await readFile(chosenFile);
      const patch = await readFile(patchFile);
      if (!chosenFile) {
        result = { ok: false, message: 'Choose your image together with the patch: the patch only holds the changes.' };
      } else if (!image.bytes || !patch.bytes) {
        result = { ok: false, message: image.reason || patch.reason };
      } else {
        result = module.applyPatch(image.bytes, chosenFile.name, patch.bytes, patchFile.name);
      }
      status.lastPatch = { ok: result.ok, verdict: result.verdict || 'refused', message: result.message,
                           check: result.check || '', outputName: result.outputName || '' };
      while (downloadUrls.length > 0) URL.revokeObjectURL(downloadUrls.pop());
      $('outcomeDownload').hidden = true;
      const outcome = $('outcome');
      outcome.hidden = false;
      outcome.className = 'outcome ' + (result.ok && result.verdict !== 'differs' ? 'success' : 'refused');
      outcome.setAttribute('role', result.ok ? 'status' : 'alert');
      setText('outcomeCaption', texts.caption);
      setText('outcomeMessage', result.message);
      setText('outcomeReason', result.check || '');
      showRecord({ hashSymbols: (result.hashSymbols || []).map((name) => ({ name })), notes: [],
                   patch: null, spoiler: null, spoilerJson: null, spoilerHtml: null, spoilerMaps: null,
                   outputName: result.outputName || '',
                   // only a verified patch's settings are the game's
                   seed: result.verdict === 'verified' ? result.seed : null,
                   flags: result.verdict === 'verified' ? result.flags : null });
      // The verified game's settings in the form, so that its link is the game's.
      if (result.verdict === 'verified') {
        fillForm({ seed: result.seed, flags: result.flags, music: result.music, colour: result.colour });
        flagsAdvice = null;
        render();
      }
      if (result.ok) download(result.bytes, result.outputName);
      bringOutcomeIntoView();
    });
  }

  // --- races ---------------------------------------------------------------

  // SHA-256 of a text, from the browser's crypto.
  async function sha256(text) {
    return new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
  }

  // The digests a typed or drawn key needs, of the texts the module names.
  function raceKeyDigests(key) {
    return Promise.all(module.raceDigestTexts(key).map(sha256));
  }

  // Today's game: the seed of today's UTC date with the Tournament flags.
  async function todaysGame() {
    const date = new Date().toISOString().slice(0, 10);
    const text = module.todaysText(date);
    const today = text === null ? null : module.todaysGame(date, await sha256(text));
    if (!today) return;
    fillForm(today);
    flagsAdvice = null;
    render();
  }

  // A sealed race game: its key drawn from the browser's crypto source; the
  // race patch, card and key downloaded, the card and key shown.
  function makeRace() {
    return whileBusy('raceButton', async () => {
      const file = await readFile(chosenFile);
      const name = chosenFile ? chosenFile.name : '';
      const drawn = module.raceKeyDrawn(crypto.getRandomValues(new Uint8Array(22)));
      const key = module.raceKeyText(drawn, await sha256(drawn));
      const result = file.bytes ? box.makeRace(file.bytes, name, colour(), key, await raceKeyDigests(key))
                                : refusal(texts.unexpectedError, file.reason);
      status.lastRace = result.ok ? { key: result.key, card: result.card, name: result.name,
                                      commitment: result.commitment, patchName: result.patchName }
                                  : { ok: false, message: result.message, reason: result.reason };
      if (result.ok) status.lastRacePatch = result.patch;
      showOutcome(result);
      if (result.ok) {
        const encoder = new TextEncoder();
        download(encoder.encode(result.card), result.cardName);
        download(encoder.encode(result.key + '\n'), result.keyName);
        download(result.patch, result.patchName);
      }
      bringOutcomeIntoView();
    });
  }

  // A race patch or raced image opened with the key: the game, its seed,
  // link and spoiler, or why not.
  function openRace() {
    return whileBusy('openRaceButton', async () => {
      const image = await readFile(chosenFile);
      const race = await readFile(raceFile);
      const name = chosenFile ? chosenFile.name : '';
      let result;
      if (!raceFile) {
        result = refusal('The race game was not opened.', 'Choose the race patch or the raced image.');
      } else if (!image.bytes || !race.bytes) {
        result = refusal(texts.unexpectedError, image.reason || race.reason);
      } else {
        const key = $('raceKey').value;
        result = box.openRace(image.bytes, name, key, await raceKeyDigests(key), race.bytes, raceFile.name, colour());
      }
      status.lastOpened = { ok: result.ok, message: result.message, reason: result.reason,
                            seed: result.ok ? result.seed : null, outputName: result.outputName };
      if (result.ok) {
        status.lastOpenedBytes = result.bytes;
        fillForm({ seed: result.seed, flags: result.flags, music: result.music, colour: result.colour });
        flagsAdvice = null;
        render();
        result.message = result.lines.join('\n');
      }
      showOutcome(result);
      if (result.ok) download(result.bytes, result.outputName);
      bringOutcomeIntoView();
    });
  }

  async function copyLink() {
    updateShareLink();
    if (shareProblem) {
      status.copiedLink = null;
      return;
    }
    const link = $('shareLink');
    try {
      await navigator.clipboard.writeText(link.value);
      setText('copyLink', 'Link copied');
    } catch (e) {
      // No clipboard (an insecure page, or permission refused): the link is
      // selected in its box for the player to copy.
      link.select();
    }
    status.copiedLink = link.value;
  }

  function showSeedNote(note) {
    setText('seedNote', note);
    $('seed').setAttribute('aria-invalid', note ? 'true' : 'false');
  }

  // Settings that name a game (a link, a verified patch) fill the form.
  function fillForm(settings) {
    if (settings.music !== null) box.setTicked('changeMusic', settings.music);
    if (settings.colour !== null && settings.colour >= 0 && settings.colour < texts.colours.length) {
      $('startTunic').selectedIndex = settings.colour;
    }
    if (settings.flags !== null) setCode(settings.flags);
    if (settings.seed !== null) {
      $('seed').value = settings.seed;
      showSeedNote('');
    }
  }

  // A link's settings fill the form, the flags as the code they read as
  // (what the text was and the code it most likely meant said beside the
  // box); values that cannot be used are named with the reason and left
  // out, a bad seed leaving the seed box empty.
  function readLink() {
    if (!window.location.search) return;
    const read = module.readShareQuery(window.location.search);
    fillForm(read);
    if (read.seedNote) {
      $('seed').value = '';
      showSeedNote(read.seedNote);
    }
    if (read.flagsNote) flagsAdvice = { note: read.flagsNote, intended: read.intendedFlags };
    if (read.notes.length > 0) {
      setText('linkNotes', read.notes.join(' '));
      $('linkNotes').hidden = false;
    }
  }

  // --- wiring -------------------------------------------------------------

  function wire() {
    const flags = $('flagNumber');
    // The code is decoded when the box is left (or Enter pressed in it), as
    // in the window.
    // A text that is not exactly the code the box then shows is said, with
    // the code most likely meant.
    let typed = null;
    const decode = () => {
      box.setFocused(false);
      // A second decode of the same text (the box left after Enter) keeps the note.
      if (typed !== null) {
        const advice = module.flagsAdvice(typed, box.state().flags);
        flagsAdvice = advice.note ? advice : null;
        typed = null;
      }
      render();
    };
    flags.addEventListener('focus', () => box.setFocused(true));
    flags.addEventListener('input', () => {
      flagsAdvice = null;
      typed = flags.value;
      box.setFlagsText(flags.value);
    });
    flags.addEventListener('blur', decode);
    $('useFlags').addEventListener('click', useIntendedFlags);
    $('tourneyButton').addEventListener('click', () => { flagsAdvice = null; box.tournament(); render(); });
    $('button2').addEventListener('click', proposeSeed);
    $('button1').addEventListener('click', () => $('fileInput').click());
    $('fileInput').addEventListener('change', (event) => chooseFiles(event.target.files));
    $('button3').addEventListener('click', generate);
    $('applyButton').addEventListener('click', applyPatch);
    $('copyLink').addEventListener('click', copyLink);
    $('todayButton').addEventListener('click', todaysGame);
    $('raceButton').addEventListener('click', makeRace);
    $('openRaceButton').addEventListener('click', openRace);
    $('raceFileButton').addEventListener('click', () => $('raceFileInput').click());
    $('raceFileInput').addEventListener('change', (event) => {
      raceFile = event.target.files[0] || null;
      setText('raceFileName', raceFile ? raceFile.name : 'No race file chosen');
    });
    $('seed').addEventListener('input', () => {
      showSeedNote('');
      updateShareLink();
    });
    $('startTunic').addEventListener('change', () => updateShareLink());
    $('form').addEventListener('submit', (event) => event.preventDefault());

    // Enter in the seed or flags box generates, as the Generate button would.
    for (const id of ['seed', 'flagNumber']) {
      $(id).addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.isComposing) return;
        event.preventDefault();
        if (id === 'flagNumber') {
          decode();
          box.setFocused(true);  // the box keeps the focus until Generate takes it
        }
        generate();
      });
    }

    // A file dropped anywhere on the page is taken, never opened by the browser.
    const app = $('app');
    const stop = (event) => {
      event.preventDefault();
      if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    };
    window.addEventListener('dragenter', stop);
    window.addEventListener('dragover', (event) => {
      stop(event);
      app.classList.add('dropping');
    });
    window.addEventListener('dragleave', (event) => {
      if (!event.relatedTarget) app.classList.remove('dropping');
    });
    window.addEventListener('drop', (event) => {
      event.preventDefault();
      app.classList.remove('dropping');
      if (event.dataTransfer && event.dataTransfer.files.length > 0) chooseFiles(event.dataTransfer.files);
    });
  }

  async function start() {
    module = await window.createBrimvale();
    texts = module.texts();
    box = new module.FlagsBox();
    buildControls();
    buildPresets();
    wire();
    proposeSeed();
    const saved = loadSettings();
    if (saved) {
      // As the window restores them: music, then the flags text, decoded at once.
      if (saved.music) box.setTicked('changeMusic', true);
      if (saved.spoiler === true) box.setTicked('writeSpoiler', true);
      box.setFlagsText(saved.flags);
      const advice = module.flagsAdvice(saved.flags, box.state().flags);
      if (advice.note) flagsAdvice = advice;
      if (saved.colour >= 0) $('startTunic').selectedIndex = saved.colour;
    }
    readLink();  // a link's settings over the remembered ones
    render();
    $('loading').hidden = true;
    $('form').hidden = false;
    $('app').setAttribute('aria-busy', 'false');
    status.readyMs = performance.now();  // since the page was asked for
    document.documentElement.dataset.ready = 'true';
    // Kept for the next visit, with or without the server.
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }

  start().catch((e) => {
    setText('loading', 'The generator could not be loaded: ' + e);
    document.documentElement.dataset.ready = 'failed';
  });
})();
