// Starts the game on this page: the canvas, the loading bar, the data folder on IndexedDB, the page's
// visibility, and the offline copy (service worker).
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const DataDir = '/data';

  // Flags in the page address become the game's command line: ?autoplay&seed=7&skill=1.
  const args = ['--data-dir', DataDir, '--content-dir', '/content'];
  const query = new URLSearchParams(location.search);
  if (query.has('autoplay')) args.push('--autoplay');
  for (const name of ['seed', 'skill', 'scene']) {
    if (query.get(name)) args.push('--' + name, query.get(name));
  }

  // The data folder lives in memory and is copied to IndexedDB: after each committed write, and at
  // once when the page is hidden or left. One copy at a time; a write during one asks for another.
  let syncing = false;
  let again = false;
  const done = [];
  function syncData(callback) {
    if (callback) done.push(callback);
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('Saving progress to IndexedDB failed: ' + error);
      if (again) { again = false; syncData(); return; }
      window.spirelSyncs = (window.spirelSyncs || 0) + 1;
      done.splice(0).forEach(function (f) { f(error); });
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (done/total)" while the content loads.
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text === '') fill.style.width = '100%';
    },
    preRun: [function () {
      Module.FS.mkdir(DataDir);
      Module.FS.mount(Module.IDBFS, {}, DataDir);
      Module.addRunDependency('stored-data');
      Module.FS.syncfs(true, function (error) {
        if (error) console.error('Reading progress from IndexedDB failed: ' + error);
        Module.removeRunDependency('stored-data');
      });
    }],
    onRuntimeInitialized: function () {
      loading.style.display = 'none';
      window.spirelStarted = performance.now();
    },
    spirelDataCommitted: function () { syncData(); },
    onAbort: function (what) {
      loading.style.display = '';
      loading.classList.add('failed');
      status.textContent = 'The game stopped: ' + what;
    },
  };
  window.spirelSyncData = syncData;

  function visibility() {
    const hidden = document.visibilityState === 'hidden';
    if (Module.calledRun) Module._spirel_page_visibility(hidden ? 1 : 0);
    if (hidden && Module.FS) syncData();
  }
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('pagehide', function () { if (Module.FS) syncData(); });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('No offline copy: ' + error);
    });
  }
})();
