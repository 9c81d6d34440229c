import { defineConfig } from 'vite';
import { loadBuildSettings } from './config/load-settings.ts';
import { startupMarkup } from './config/startup-markup.ts';

const settings = loadBuildSettings();

export default defineConfig({
  root: 'ui',
  base: '/',
  publicDir: 'public',
  plugins: [
    {
      name: 'flowkiln-loading-screen',
      transformIndexHtml: (html) =>
        html.replace('<div id="app"></div>', `<div id="app">${startupMarkup()}</div>`),
    },
  ],
  define: {
    __FLOWKILN_SETTINGS__: JSON.stringify(settings),
  },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    // The page is served from memory by the host, so a chunk's imports cost
    // nothing to fetch in turn; WebKit fetched every preloaded chunk twice.
    modulePreload: false,
    // Chromium (the engine of WebView2) and WebKitGTK. The style sheet holds
    // standard properties only; the minifier adds the prefixes these need, and
    // given a hand-written prefixed twin it would keep that one alone.
    cssTarget: ['chrome120', 'safari16'],
  },
  test: {
    root: '.',
    include: ['ui/**/*.test.ts', 'backend/**/*.test.ts', 'config/**/*.test.ts'],
    testTimeout: 30000,
  },
});
