// Every text the page shows around the game, in one table by language: Japanese, as the game
// itself speaks, and English.  The page speaks the language of its <html lang> (Japanese
// unless that names another of the table's); an element with data-text="key" gets that text,
// one with data-label="key" that text as its accessible name.
"use strict";

var PageTexts = (function () {
  var TEXTS = {
    ja: {
      loading: "読み込み中…",
      loadingShare: "読み込み中… {0} %",
      starting: "起動中…",
      noWebAssembly: "このブラウザでは遊べません（WebAssembly が使えません）。新しいブラウザで開いてください。",
      fileFailed: "{0} を読み込めませんでした（{1}）。ページを読み込み直してください。",
      cannotStart: "起動できません: {0}",
      ended: "おしまい（もう一度遊ぶにはページを読み込み直してください）",
      storageRefused: "ブラウザの保存領域が使えないため、セーブはこのページを閉じるまでしか残りません",
      musicFailed: "音楽を読み込めませんでした（{0}）。音楽なしで続けられます",
      offlineReady: "この端末に保存しました。次からはネットワークがなくても遊べます",
      clickHint: "画面をクリックすると、キーボードで遊べます",
      wholeScreen: "全画面 (Alt+Enter)",
      wholeScreenShort: "全画面",
      saveToFile: "セーブをファイルに保存",
      loadFromFile: "ファイルからセーブを読み込む",
      noSaveYet: "セーブデータがまだありません（マップでセーブします）",
      savedFile: "savedata.svd を保存しました",
      notASave: "{0} はセーブデータではありません（大きすぎます）",
      notStored: "ブラウザに保存できませんでした",
      fileRead: "{0} を読み込みました。マップでロード（または「つづきから」）します",
      fileUnreadable: "{0} を読めませんでした",
      nameField: "なまえ",
      confirm: "決定",
      cancel: "取消",
      status: "ステータス",
      shop: "ショップ",
      automap: "地図",
      options: "オプション",
      save: "セーブ",
      load: "ロード",
      settings: "設定",
      keyArrows: "矢印キー",
      keyArrowsDoes: "歩く・選ぶ（押したままで歩き続ける）",
      keyEnterDoes: "ボタンを押す・文章を進める",
      keyStatusDoes: "ステータス",
      keyShopDoes: "アイテムショップ",
      keyMapDoes: "オートマップ",
      keyOptionsDoes: "オプション",
      keySaveLoadDoes: "セーブ / ロード",
      keyFastForward: "` (半角/全角) 長押し",
      keyFastForwardDoes: "早送り",
      keySettingsDoes: "設定",
    },
    en: {
      loading: "Loading…",
      loadingShare: "Loading… {0} %",
      starting: "Starting…",
      noWebAssembly: "This browser cannot play the game (it has no WebAssembly). Please open it in a newer browser.",
      fileFailed: "{0} could not be loaded ({1}). Please reload the page.",
      cannotStart: "The game cannot start: {0}",
      ended: "The end (reload the page to play again)",
      storageRefused: "The browser refuses its storage: a save lasts only while this page is open",
      musicFailed: "The music could not be loaded ({0}). You can play on without it",
      offlineReady: "Kept on this device: from now on the game starts without a network",
      clickHint: "Click the picture to play by keyboard",
      wholeScreen: "Whole screen (Alt+Enter)",
      wholeScreenShort: "Whole screen",
      saveToFile: "Save to a file",
      loadFromFile: "Load a save from a file",
      noSaveYet: "There is no save yet (save on the map)",
      savedFile: "savedata.svd is saved",
      notASave: "{0} is no save (it is far too large)",
      notStored: "The browser could not store it",
      fileRead: "{0} is read. Load it on the map (or by \"つづきから\")",
      fileUnreadable: "{0} cannot be read",
      nameField: "name",
      confirm: "OK",
      cancel: "Back",
      status: "Status",
      shop: "Shop",
      automap: "Map",
      options: "Options",
      save: "Save",
      load: "Load",
      settings: "Settings",
      keyArrows: "arrow keys",
      keyArrowsDoes: "walk, choose (hold to keep walking)",
      keyEnterDoes: "press a button, go on with the text",
      keyStatusDoes: "status",
      keyShopDoes: "item shop",
      keyMapDoes: "auto-map",
      keyOptionsDoes: "options",
      keySaveLoadDoes: "save / load",
      keyFastForward: "` (left of 1), held",
      keyFastForwardDoes: "fast-forward",
      keySettingsDoes: "settings",
    },
  };
  var language = TEXTS[document.documentElement.lang] ? document.documentElement.lang : "ja";

  // The text of `key`, with {0}, {1}, ... replaced by the arguments after it.
  function text(key) {
    var args = Array.prototype.slice.call(arguments, 1);
    var found = TEXTS[language][key] || TEXTS.ja[key] || key;
    return found.replace(/\{(\d)\}/g, function (all, i) { return String(args[Number(i)]); });
  }

  function fill(root) {
    Array.prototype.forEach.call(root.querySelectorAll("[data-text]"), function (e) {
      e.textContent = text(e.getAttribute("data-text"));
    });
    Array.prototype.forEach.call(root.querySelectorAll("[data-label]"), function (e) {
      e.setAttribute("aria-label", text(e.getAttribute("data-label")));
    });
  }

  return { text: text, fill: fill, language: function () { return language; } };
})();
