// "Explore these flags": a survey of many games of the form's image and
// flags, from its seed on, run in a worker (survey-worker.js) with a progress
// bar and a Cancel button while the page stays usable (a cancelled survey
// keeps the games made, told as partial); then the short summary, one item's
// places on the world maps chosen from a list, where the levels end up (each
// line with its first games, links that open them), each world's fewest
// levels with the games that take a chosen number or fewer, and the survey's
// JSON and HTML report to download under the command line's names.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const MOST_GAMES = 10000;  // about 15 seconds in a browser
  const page = () => window.brimvalePage;

  // What tests and the figures read: the last survey's outcome and time.
  const status = { lastSurvey: null, surveying: false };
  window.brimvaleSurvey = status;

  let worker = null;
  let workerReady = null;
  const urls = [];
  const pictureUrls = [];

  function setText(id, value) {
    $(id).textContent = value;
  }

  // One worker, kept between surveys; a cancelled survey ends it.
  function startWorker() {
    if (worker) return workerReady;
    worker = new Worker('survey-worker.js');
    workerReady = new Promise((resolve) => {
      worker.onmessage = (event) => {
        if (event.data.type === 'ready') resolve();
        else heard(event.data);
      };
    });
    worker.onerror = (event) => {
      event.preventDefault();
      finish();
      showRefusal('The survey stopped: ' + (event.message || 'the worker failed') + '.', '');
    };
    return workerReady;
  }

  function stopWorker() {
    status.told = null;  // the worker's surveys go with it
    if (worker) worker.terminate();
    worker = null;
    workerReady = null;
  }

  function running(on) {
    const refocus = !on && status.cancelling && document.activeElement === $('surveyCancel');
    status.surveying = on;
    status.cancelling = false;
    $('surveyStart').disabled = on;
    if (refocus) $('surveyStart').focus();
    $('surveyCancel').hidden = !on;
    $('surveyProgress').hidden = !on;
    $('survey').setAttribute('aria-busy', String(on));
  }

  function finish() {
    running(false);
  }

  // The survey's panel scrolled into view when its top or bottom is out of
  // it, as Generate brings its outcome.
  function bringIntoView(id) {
    const box = $(id).getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight) $(id).scrollIntoView({ block: 'start' });
  }

  function showRefusal(message, reason) {
    $('survey').hidden = false;
    $('surveyResult').hidden = true;
    setText('surveyStatus', reason ? message + ' ' + reason : message);
    status.lastSurvey = { ok: false, message, reason };
    bringIntoView('survey');
  }

  // ", about N s left" once the games made so far tell it.
  function timeLeft(done, total) {
    if (status.startedAt === null || done <= 0) return '';
    const elapsed = performance.now() - status.startedAt;
    if (elapsed < 1000) return '';
    const seconds = Math.max(1, Math.round((elapsed / 1000) * (total - done) / done));
    return ', about ' + (seconds < 120 ? seconds + ' s' : Math.round(seconds / 60) + ' min') + ' left';
  }

  // The bar never goes back within one survey: a report that comes late is
  // left out.
  function progress(done, total) {
    const shown = status.progress;
    if (shown && shown.total === total && done < shown.done) return;
    const bar = $('surveyProgress');
    bar.max = Math.max(total, 1);
    bar.value = done;
    const percent = total > 0 ? Math.floor((100 * done) / total) : 0;
    const text = done + ' of ' + total + ' games (' + percent + '%' + timeLeft(done, total) + ')';
    bar.setAttribute('aria-valuetext', text);
    // Said to a screen reader every tenth of the way, not at every step.
    if (Math.floor(percent / 10) !== status.spokenTenth) {
      status.spokenTenth = Math.floor(percent / 10);
      setText('surveyStatus', 'Exploring: ' + text + '.');
    }
    status.progress = { done, total };
  }

  function offer(id, text, name, type) {
    const link = $(id);
    const url = URL.createObjectURL(new Blob([text], { type }));
    urls.push(url);
    link.href = url;
    link.download = name;
    link.textContent = 'Download ' + name;
  }

  function heard(message) {
    if (message.type === 'progress') {
      progress(message.done, message.total);
    } else if (message.type === 'refused' || message.type === 'failed') {
      finish();
      showRefusal(message.message, message.reason || '');
    } else if (message.type === 'done') {
      finish();
      showSurvey(message);
    } else if (message.type === 'picture') {
      showPicture(message.html, message.links);
    } else if (message.type === 'comparison') {
      showComparison(message);
    } else if (message.type === 'examples') {
      showFragment('surveyExamples', message.html);
      status.examplesShown = { world: message.world, atMost: message.atMost, html: message.html };
    }
  }

  // One of the library's fragments with no picture (tables and an SVG chart)
  // as nodes of this page: scripts and styles dropped, as for a picture.
  function showFragment(id, html) {
    const parsed = new DOMParser().parseFromString(html.replace(/ style="[^"]*"/g, ''), 'text/html');
    parsed.querySelectorAll('script, style, link').forEach((node) => node.remove());
    const panel = $(id);
    panel.textContent = '';
    for (const node of Array.from(parsed.body.childNodes)) panel.appendChild(document.importNode(node, true));
  }

  // "Show me games where World N takes k or fewer": the first seeds of the
  // survey, each a link that opens its game on this page.
  function askExamples() {
    const atMost = Number($('surveyExampleLevels').value);
    if (worker && Number.isInteger(atMost) && atMost >= 0) {
      worker.postMessage({ type: 'examples', world: Number($('surveyExampleWorld').value), atMost });
    }
  }

  function showSurvey(result) {
    const seconds = (result.ms / 1000).toFixed(1);
    setText('surveyStatus', result.partial
      ? 'Cancelled. Partial: ' + result.done + ' of ' + result.total + ' games, explored in ' + seconds + ' s.'
      : 'Explored ' + result.total + ' games in ' + seconds + ' s.');
    fragmentInto($('surveySummary'), result.summaryHtml);
    while (urls.length > 0) URL.revokeObjectURL(urls.pop());
    offer('surveyJsonLink', result.json, result.jsonName, 'application/json');
    offer('surveyCsvLink', result.csv, result.csvName, 'text/csv');
    offer('surveyHtmlLink', result.html, result.htmlName, 'text/html');
    const list = $('surveyItem');
    const chosen = list.value;
    list.textContent = '';
    result.choices.forEach(({ item, name }) => {
      const option = document.createElement('option');
      option.value = String(item);
      option.textContent = name;
      list.appendChild(option);
    });
    if (chosen && result.choices.some(({ item }) => String(item) === chosen)) list.value = chosen;
    showFragment('surveyRoutes', result.routes || '');
    $('surveyExamples').textContent = '';
    $('surveyResult').hidden = false;
    bringIntoView('survey');
    // The levels' tables are long: drawn while open.
    status.levels = { html: result.levels, links: result.levelLinks };
    $('surveyLevels').textContent = '';
    $('surveyLevelsBox').open = false;
    offerComparison(result);
    scrollable($('surveyResult'));
    status.lastSurvey = { ok: true, ms: result.ms, json: result.json, csv: result.csv, summary: result.summary,
                          jsonName: result.jsonName, csvName: result.csvName, htmlName: result.htmlName,
                          games: result.done, partial: result.partial };
    askPicture();
  }

  // A survey after another (of the same worker) can be set beside it.
  function offerComparison(result) {
    const before = status.told;
    status.told = { flags: status.input.flags, games: result.done };
    status.comparison = null;
    $('surveyComparison').textContent = '';
    $('surveyCompareLink').hidden = true;
    $('surveyCompareRow').hidden = !before;
    if (before) {
      setText('surveyCompare', 'Compare with the survey before (flags ' + before.flags + ', ' + before.games
              + ' games)');
    }
  }

  function showComparison(message) {
    fragmentInto($('surveyComparison'), message.tables);
    scrollable($('surveyComparison'));
    const link = $('surveyCompareLink');
    const url = URL.createObjectURL(new Blob([message.html], { type: 'text/html' }));
    urls.push(url);
    link.href = url;
    link.download = message.name;
    link.textContent = 'Download ' + message.name;
    link.hidden = false;
    status.comparison = { tables: message.tables, name: message.name };
  }

  function askPicture() {
    if (worker && $('surveyItem').value !== '') {
      worker.postMessage({ type: 'picture', item: Number($('surveyItem').value) });
    }
  }

  function showPicture(html, links) {
    while (pictureUrls.length > 0) URL.revokeObjectURL(pictureUrls.pop());
    const panel = fragmentInto($('surveyPicture'), html, links);
    // A map's width (in map units) through the CSS object model, as the spoiler's maps take it.
    panel.querySelectorAll('svg.map').forEach((map) => {
      map.style.setProperty('--map-width', String(map.viewBox.baseVal.width));
    });
    // A shaded place tells its odds when tapped or chosen by keyboard, not
    // only to a pointer that rests on it.
    setText('surveyPlace', '');
    panel.querySelectorAll('g.shade rect').forEach((place) => {
      const title = place.querySelector('title');
      if (!title) return;
      place.setAttribute('tabindex', '0');
      place.setAttribute('role', 'button');
      place.setAttribute('aria-label', title.textContent);
      const tell = () => setText('surveyPlace', title.textContent + '.');
      place.addEventListener('click', tell);
      place.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          tell();
        }
      });
    });
    status.pictureShown = { item: Number($('surveyItem').value), length: html.length };
  }

  // A table's box that scrolls sideways is reached by the keyboard too.
  function scrollable(panel) {
    panel.querySelectorAll('.scroll').forEach((box) => {
      box.tabIndex = 0;
      box.setAttribute('role', 'group');
      const caption = box.querySelector('caption, th');
      box.setAttribute('aria-label', caption ? caption.textContent : 'Table');
    });
  }

  // The library's fragment as nodes of this page, in place of the panel's.
  // The page allows no data: image and no style attribute: a picture's PNG
  // goes through a blob: URL of its own bytes, and styles are dropped (the
  // page's own CSS draws it). An example's seed becomes the link that opens
  // its game in a new tab (links: seed -> address).
  function fragmentInto(panel, html, links) {
    const withBlobs = html.replace(/(href|src)="data:image\/png;base64,([A-Za-z0-9+/=]*)"/g,
                                   (whole, attribute, base64) => {
                                     const binary = atob(base64);
                                     const bytes = new Uint8Array(binary.length);
                                     for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
                                     const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
                                     pictureUrls.push(url);
                                     return attribute + '="' + url + '"';
                                   });
    // Dropped before parsing: the parser would already ask the page's policy about them.
    const parsed = new DOMParser().parseFromString(withBlobs.replace(/ style="[^"]*"/g, ''), 'text/html');
    parsed.querySelectorAll('script, style, link').forEach((node) => node.remove());
    panel.textContent = '';
    for (const node of Array.from(parsed.body.childNodes)) panel.appendChild(document.importNode(node, true));
    if (links) {
      panel.querySelectorAll('.seeds').forEach((seeds) => {
        const parts = seeds.textContent.split(/([0-9]+)/);
        seeds.textContent = '';
        for (const part of parts) {
          if (links[part]) {
            const anchor = document.createElement('a');
            anchor.href = links[part];
            anchor.target = '_blank';
            anchor.rel = 'noopener';
            anchor.textContent = part;
            anchor.setAttribute('aria-label', 'Game of seed ' + part);
            seeds.appendChild(anchor);
          } else if (part) {
            seeds.appendChild(document.createTextNode(part));
          }
        }
      });
    }
    return panel;
  }

  async function start() {
    const input = page().surveyInput();
    status.input = input;
    const count = $('surveyCount').value.trim();
    if (Number(count) > MOST_GAMES) {
      showRefusal('The page explores at most ' + MOST_GAMES + ' games at a time: the command line\'s --survey makes'
                  + ' more.', '');
      return;
    }
    $('survey').hidden = false;
    $('surveyResult').hidden = true;
    status.lastSurvey = null;
    status.spokenTenth = -1;
    status.progress = null;
    status.startedAt = null;
    progress(0, Number(count) || 0);
    status.spokenTenth = -1;
    running(true);
    bringIntoView('survey');
    setText('surveyStatus', 'Reading the image…');
    let bytes = new Uint8Array(0);
    if (input.file) {
      try {
        bytes = new Uint8Array(await input.file.arrayBuffer());
      } catch (e) {
        finish();
        showRefusal('The file ' + input.file.name + ' cannot be read: ' + e.message, '');
        return;
      }
    }
    setText('surveyStatus', 'Loading the generator…');
    await startWorker();
    setText('surveyStatus', 'Exploring…');
    status.startedAt = performance.now();
    worker.postMessage({ type: 'start', image: bytes, fileName: input.file ? input.file.name : '',
                         flags: input.flags, music: input.music, colour: input.colour, seed: input.seed, count,
                         mostGames: MOST_GAMES, pageAddress: window.location.origin + window.location.pathname },
                       [bytes.buffer]);
  }

  // Once games are made the worker stops after its chunk and tells them as
  // the partial survey; before, it is ended.
  // The Cancel button goes away: the focus goes to the start button, as
  // the survey is over.
  function cancel() {
    if (worker && status.startedAt !== null && status.progress && status.progress.done > 0) {
      if (!status.cancelling) worker.postMessage({ type: 'cancel' });
      status.cancelling = true;
      setText('surveyStatus', 'Cancelling: the ' + status.progress.done + ' games made are kept…');
      return;
    }
    stopWorker();
    finish();
    setText('surveyStatus', 'Cancelled before the first game.');
    status.lastSurvey = { ok: false, cancelled: true, message: 'Cancelled' };
    $('surveyStart').focus();
  }

  function wire() {
    $('surveyStart').addEventListener('click', () => {
      start().catch((e) => {
        finish();
        showRefusal('The survey could not be started: ' + e, '');
      });
    });
    $('surveyCancel').addEventListener('click', cancel);
    $('surveyCount').addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && !event.isComposing && !status.surveying) {
        event.preventDefault();
        $('surveyStart').click();
      }
    });
    $('surveyItem').addEventListener('change', askPicture);
    $('surveyExampleShow').addEventListener('click', askExamples);
    $('surveyLevelsBox').addEventListener('toggle', () => {
      if (!status.levels) return;
      if ($('surveyLevelsBox').open) fragmentInto($('surveyLevels'), status.levels.html, status.levels.links);
      else $('surveyLevels').textContent = '';
    });
    $('surveyCompare').addEventListener('click', () => {
      if (worker) worker.postMessage({ type: 'compare' });
    });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', wire);
  else wire();
})();
