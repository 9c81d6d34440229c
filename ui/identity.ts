// The product's name and version as the page shows and reports them; the host
// takes the same from the same file (config/identity.json).
import identity from '../config/identity.json' with { type: 'json' };

export const PRODUCT_NAME = identity.PRODUCT_NAME;
export const APP_VERSION = identity.APP_VERSION;

/** The loading screen's message at start and while the boot sequence runs. */
export const OPENING_MESSAGE = `Opening ${PRODUCT_NAME}…`;
