// The survey's worker: runs a survey of many games away from the page, so
// that the page stays responsive, and reports its progress as it goes.
//
// Messages from the page:
//   {type: 'start', image, fileName, flags, music, colour, seed, count, mostGames, pageAddress}
//   {type: 'picture', item}     one item's picture of the last survey
//   {type: 'examples', world, atMost}
//                               the first games in which a world takes atMost levels or fewer
//   {type: 'compare'}           the last survey beside the one before it
//   {type: 'cancel'}            stop after the chunk being made: the games
//                               made are the survey (done with partial: true)
// Messages to the page:
//   {type: 'ready'}             the module is loaded
//   {type: 'refused', message, reason}
//   {type: 'progress', done, total}
//   {type: 'done', ms, partial, done, total, json, csv, summary, summaryHtml, html, routes, levels, levelLinks,
//    jsonName, csvName, htmlName, choices}
//   {type: 'picture', item, html, links}
//   {type: 'examples', world, atMost, html}
//   {type: 'comparison', tables, html, name}
//   {type: 'failed', message}   the module could not be loaded or failed
// Between chunks the worker reads its messages, so that a cancel is heard.
'use strict';

importScripts('brimvale.js');

// A chunk of games takes about this long, so that progress moves smoothly
// without the reports costing time of their own.
const CHUNK_MS = 100;

// The seeds of the survey link to this very page, which opens their games.
const PAGE_ADDRESS = self.location.href.replace(/[^/]*$/, '');

let session = null;
let earlier = null;  // the survey before the last one that told its result: the comparison's A
let cancelled = false;
const loaded = createBrimvale().then((module) => {
  self.postMessage({ type: 'ready' });
  return module;
});

// Lets the worker's messages (a cancel) in between two chunks, without the
// few milliseconds a timer of 0 would wait.
const between = new MessageChannel();
const breathe = () => new Promise((resolve) => {
  between.port1.onmessage = () => resolve();
  between.port2.postMessage(null);
});

// The page's links of the examples of a fragment (the seeds in its elements
// of class "seeds"): seed -> address.
function linksOf(html) {
  const links = {};
  for (const [, seeds] of html.matchAll(/ class="seeds">([^<]*)</g)) {
    for (const [seed] of seeds.matchAll(/[0-9]+/g)) {
      if (!(seed in links)) links[seed] = session.seedLink(seed);
    }
  }
  return links;
}

async function run(module, request) {
  if (session && session.json() !== '') {
    if (earlier) earlier.delete();
    earlier = session;
  } else if (session) {
    session.delete();
  }
  cancelled = false;
  session = new module.SurveySession(request.image, request.fileName, request.flags, request.music,
                                     request.colour, request.seed, request.count, request.mostGames,
                                     request.pageAddress);
  const start = performance.now();
  let chunk = 16;
  const refusedNow = () => {
    const refused = session.refusal();
    if (!refused.message) return false;
    self.postMessage({ type: 'refused', message: refused.message, reason: refused.reason });
    return true;
  };
  if (refusedNow()) return;
  self.postMessage({ type: 'progress', done: session.done(), total: session.total() });
  while (!session.finished()) {
    await breathe();
    if (cancelled) {
      session.stop();
      break;
    }
    const t0 = performance.now();
    session.advance(chunk);
    const took = Math.max(performance.now() - t0, 1);
    chunk = Math.max(1, Math.min(chunk * 4, Math.round(chunk * CHUNK_MS / took)));
    self.postMessage({ type: 'progress', done: session.done(), total: session.total() });
  }
  if (refusedNow()) return;
  const ms = performance.now() - start;
  const levels = session.levelTables();
  self.postMessage({
    type: 'done', ms, partial: session.stopped(), done: session.done(), total: session.total(),
    json: session.json(), csv: session.csv(), summary: session.summary(),
    summaryHtml: session.summaryHtml(), html: session.html(),
    levels, levelLinks: linksOf(levels),
    routes: session.routesHtml(PAGE_ADDRESS),
    jsonName: session.fileName('.json'), csvName: session.fileName('.csv'), htmlName: session.fileName('.html'),
    choices: module.itemChoices(),
  });
}

self.onmessage = (event) => {
  const request = event.data;
  if (request.type === 'cancel') {
    cancelled = true;
    return;
  }
  loaded.then((module) => {
    if (request.type === 'start') {
      return run(module, request);
    } else if (request.type === 'picture' && session) {
      const html = session.itemPicture(request.item);
      self.postMessage({ type: 'picture', item: request.item, html, links: linksOf(html) });
    } else if (request.type === 'compare' && session && earlier) {
      self.postMessage({ type: 'comparison', tables: session.comparisonTables(earlier),
                         html: session.comparisonHtml(earlier), name: session.comparisonFileName(earlier) });
    } else if (request.type === 'examples' && session) {
      self.postMessage({ type: 'examples', world: request.world, atMost: request.atMost,
                         html: session.routeExamples(request.world, request.atMost, PAGE_ADDRESS) });
    }
    return undefined;
  }).catch((e) => self.postMessage({ type: 'failed', message: String(e) }));
};
