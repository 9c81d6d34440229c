// A small W3C WebDriver client over fetch, enough to drive the real
// application through WebKitWebDriver.

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

// The key under which the protocol names an element.
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

interface WireAnswer {
  value: unknown;
}

async function call(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? undefined : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = (await response.json()) as WireAnswer;
  if (!response.ok) {
    const failure = answer.value as { error?: string; message?: string };
    throw new WebDriverError(failure.error ?? String(response.status), failure.message ?? '');
  }
  return answer.value;
}

export class Session {
  constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  private path(rest: string): string {
    return `/session/${this.id}${rest}`;
  }

  title(): Promise<string> {
    return call(this.base, 'GET', this.path('/title')) as Promise<string>;
  }

  url(): Promise<string> {
    return call(this.base, 'GET', this.path('/url')) as Promise<string>;
  }

  navigate(url: string): Promise<unknown> {
    return call(this.base, 'POST', this.path('/url'), { url });
  }

  // Runs a function body in the page; its return value comes back as JSON.
  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return call(this.base, 'POST', this.path('/execute/sync'), { script, args }) as Promise<T>;
  }

  // Like execute, but the body awaits: `return await …` works.
  evaluate<T>(body: string, ...args: unknown[]): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.prototype.slice.call(arguments, 0, -1)).then(
        (value) => done({ ok: true, value }),
        (error) => done({ ok: false, error: error instanceof Error ? error.message : error }));`;
    return (
      call(this.base, 'POST', this.path('/execute/async'), { script, args }) as Promise<{
        ok: boolean;
        value?: T;
        error?: unknown;
      }>
    ).then((outcome) => {
      if (!outcome.ok) throw new PageError(outcome.error);
      return outcome.value as T;
    });
  }

  // The WebDriver reference of the first element matching a CSS selector.
  async findElement(selector: string): Promise<string> {
    const found = (await call(this.base, 'POST', this.path('/element'), {
      using: 'css selector',
      value: selector,
    })) as Record<string, string>;
    return found[ELEMENT_KEY];
  }

  // Types into the element as a user's keys do: real key events, one per character.
  sendKeys(element: string, text: string): Promise<unknown> {
    return call(this.base, 'POST', this.path(`/element/${element}/value`), { text });
  }

  // How long `evaluate` may run before the driver gives up (30 s unless set).
  setScriptTimeout(ms: number): Promise<unknown> {
    return call(this.base, 'POST', this.path('/timeouts'), { script: ms });
  }

  setWindowSize(width: number, height: number): Promise<unknown> {
    return call(this.base, 'POST', this.path('/window/rect'), { width, height });
  }

  // A PNG of the page, decoded.
  async screenshot(): Promise<Buffer> {
    const data = (await call(this.base, 'GET', this.path('/screenshot'))) as string;
    return Buffer.from(data, 'base64');
  }

  // Closes the window the way its close button does.
  closeWindow(): Promise<unknown> {
    return call(this.base, 'DELETE', this.path('/window'));
  }

  async close(): Promise<void> {
    await call(this.base, 'DELETE', this.path('')).catch(() => undefined);
  }
}

// A rejection inside the page, carrying the rejected value unchanged.
export class PageError extends Error {
  constructor(readonly value: unknown) {
    super(typeof value === 'string' ? value : JSON.stringify(value));
  }
}

export async function createSession(
  base: string,
  binary: string,
  args: string[] = [],
): Promise<Session> {
  const value = (await call(base, 'POST', '/session', {
    capabilities: {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } },
    },
  })) as { sessionId: string };
  return new Session(base, value.sessionId);
}

export async function driverReady(base: string): Promise<boolean> {
  try {
    const status = (await call(base, 'GET', '/status')) as { ready?: boolean };
    return status.ready !== false;
  } catch {
    return false;
  }
}

/** Waits until the page shows an element matching the selector. */
export async function shown(session: Session, selector: string, ms = 20000): Promise<void> {
  const deadline = Date.now() + ms;
  const script = `return !!document.querySelector(${JSON.stringify(selector)})`;
  while (!(await session.execute<boolean>(script))) {
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${selector}.`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
