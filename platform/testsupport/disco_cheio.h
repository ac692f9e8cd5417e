#pragma once
// A write that meets a full disk, at its first write and again at its close:
// the error names the file and the lack of space, and `depois` checks what
// was left behind each time.
#include <platform/arquivo_seguro.h>
#include <platform/error.h>

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace platform::test {

inline void ConfereDiscoCheio(const QString& arquivo, const std::function<void()>& gravar,
                              const std::function<void()>& depois) {
  for (const int falha : {1, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    ArquivoSeguro::DesviarParaTeste(falha);
    try {
      gravar();
      ADD_FAILURE() << "sem erro";
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(QDir::toNativeSeparators(arquivo))) << e.mensagem().toStdString();
      EXPECT_TRUE(e.mensagem().contains("Não há espaço livre no dispositivo")) << e.mensagem().toStdString();
    }
    ArquivoSeguro::RestaurarDesvio();
    depois();
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace platform::test
