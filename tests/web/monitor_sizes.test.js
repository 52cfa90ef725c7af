// The page at the sizes of laptops and monitors (sizes_cases.js), beside sizes.test.js.
"use strict";
const { onSite } = require("./support");
const { sizeTests } = require("./sizes_cases");

sizeTests(onSite(), ([, viewport]) => !viewport.hasTouch);
