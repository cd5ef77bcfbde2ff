content of quiz.js
