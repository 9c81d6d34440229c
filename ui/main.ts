// The page's entry. Until the screens arrive it shows the product and its
// version, so a started application is recognisably alive.
import { isNativeHost, loadHostApi } from './host/native-host';

const PRODUCT_NAME = 'Flowkiln';
const APP_VERSION = '1.0.4';

function renderPlaceholder(root: HTMLElement): void {
  const shell = document.createElement('main');
  shell.className = 'shell';
  const card = document.createElement('section');
  card.className = 'card center';
  const mark = document.createElement('div');
  mark.className = 'brand-mark';
  mark.setAttribute('aria-hidden', 'true');
  mark.textContent = '↗';
  const title = document.createElement('h1');
  title.textContent = PRODUCT_NAME;
  const version = document.createElement('p');
  version.className = 'version';
  version.textContent = `Version ${APP_VERSION}`;
  card.append(mark, title, version);
  shell.append(card);
  root.replaceChildren(shell);
}

// Inside the host the page subscribes to new deep links first and then asks
// for the start links, so a link delivered in between is not lost. What a link
// does arrives with sign-in; until then they are only collected.
export const receivedDeepLinks: string[] = [];

async function collectDeepLinks(): Promise<void> {
  const host = await loadHostApi();
  await host.onDeepLink((urls) => receivedDeepLinks.push(...urls));
  receivedDeepLinks.push(...((await host.getStartDeepLinks()) ?? []));
}

const root = document.querySelector<HTMLElement>('#app');
if (root) renderPlaceholder(root);
if (isNativeHost()) void collectDeepLinks().catch(() => undefined);
