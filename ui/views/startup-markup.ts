// The loading screen written into the entry page when the page is built, so
// the window's first paint already shows it while the script still loads.
// The script's first render replaces it (and adds the footer, which depends
// on the analytics switch stored on this installation).
import { OPENING_MESSAGE } from '../identity.ts';
import { compactMarkup } from './compact-markup.ts';
import { headerMarkup } from './header.ts';
import { loadingScreenMarkup } from './loading-screen.ts';

export function startupMarkup(): string {
  return compactMarkup(
    `<main class="shell">${headerMarkup()}${loadingScreenMarkup(OPENING_MESSAGE)}</main>`,
  );
}
