// The survey's worker: runs a survey of many games away from the page, so
// that the page stays responsive, and reports its progress as it goes.
//
// Messages from the page:
//   {type: 'start', image, fileName, flags, music, colour, seed, count, mostGames}
//   {type: 'picture', item}     one item's picture of the last survey
//   {type: 'examples', world, atMost}
//                               the first games in which a world takes atMost levels or fewer
// Messages to the page:
//   {type: 'ready'}             the module is loaded
//   {type: 'refused', message, reason}
//   {type: 'progress', done, total}
//   {type: 'done', ms, json, csv, summary, html, routes, jsonName, csvName, htmlName, choices}
//   {type: 'picture', item, html}
//   {type: 'examples', world, atMost, html}
//   {type: 'failed', message}   the module could not be loaded or failed
// The page cancels a survey by ending the worker.
'use strict';

importScripts('brimvale.js');

// A chunk of games takes about this long, so that progress moves smoothly
// without the reports costing time of their own.
const CHUNK_MS = 100;

// The seeds of the survey link to this very page, which opens their games.
const PAGE_ADDRESS = self.location.href.replace(/[^/]*$/, '');

let session = null;
const loaded = createBrimvale().then((module) => {
  self.postMessage({ type: 'ready' });
  return module;
});

function run(module, request) {
  if (session) session.delete();
  session = new module.SurveySession(request.image, request.fileName, request.flags, request.music,
                                     request.colour, request.seed, request.count, request.mostGames);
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
    const t0 = performance.now();
    session.advance(chunk);
    const took = Math.max(performance.now() - t0, 1);
    chunk = Math.max(1, Math.min(chunk * 4, Math.round(chunk * CHUNK_MS / took)));
    self.postMessage({ type: 'progress', done: session.done(), total: session.total() });
  }
  if (refusedNow()) return;
  const ms = performance.now() - start;
  self.postMessage({
    type: 'done', ms, json: session.json(), csv: session.csv(), summary: session.summary(), html: session.html(),
    routes: session.routesHtml(PAGE_ADDRESS),
    jsonName: session.fileName('.json'), csvName: session.fileName('.csv'), htmlName: session.fileName('.html'),
    choices: module.itemChoices(),
  });
}

self.onmessage = (event) => {
  const request = event.data;
  loaded.then((module) => {
    if (request.type === 'start') {
      run(module, request);
    } else if (request.type === 'picture' && session) {
      self.postMessage({ type: 'picture', item: request.item, html: session.itemPicture(request.item) });
    } else if (request.type === 'examples' && session) {
      self.postMessage({ type: 'examples', world: request.world, atMost: request.atMost,
                         html: session.routeExamples(request.world, request.atMost, PAGE_ADDRESS) });
    }
  }).catch((e) => self.postMessage({ type: 'failed', message: String(e) }));
};
